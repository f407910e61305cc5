export default {
  welcome: {
    title: "Welcome to Zelvanor",
    subtitle: "A 30-second tour before you start",
    paragraph1:
      "Zelvanor is a tracker for the numbers you want to move — revenue, signups, churn, anything that's one metric per day. You pick a target and a period, and Zelvanor shows you whether today's value is ahead of or behind the straight line to that goal.",
    paragraph2:
      "KPIs come in two flavours: manual ones you type in yourself, and auto ones that fetch from a shell command or HTTP endpoint on a schedule. You can start manual and convert later — auto KPIs only run on the Mac app.",
    paragraph2Local:
      "KPIs come in two flavours: manual ones you type in yourself, and auto ones that fetch from a shell command or HTTP endpoint on a schedule. You can start manual and convert later — auto KPIs run right here in the desktop app.",
    paragraph3:
      "The \"ideal today\" line is Zelvanor's key idea: if you're aiming at 120 sales in a month and it's day 10, the ideal is 40. Green means you're ahead, red means you're behind. That's the whole product.",
  },
  language: {
    title: "Choose your language",
    subtitle: "You can change this later in App Settings",
    hint: "The change applies immediately so you can see the next step in the language you just picked.",
  },
  firstKpi: {
    title: "Your first KPI",
    subtitle: "Start with one metric — you can add more any time",
    hint: "Company-wide and manual for now. You can add projects, automation, and custom periods later in Settings.",
  },
  nav: {
    back: "Back",
    next: "Next",
    finish: "Create KPI",
  },
  orTemplate: "Or start from a ready-made pack:",
  done: {
    toast: "Your first KPI is ready — top it up every day under Daily Entry.",
  },
  tour: {
    step: "{{current}} / {{total}}",
    next: "Next",
    back: "Back",
    skip: "Skip",
    done: "Done",
    sidebarTitle: "Your navigation",
    sidebarBody: "Everything's one click away — dashboard, entry, projects, reports and settings.",
    addKpiTitle: "Add a KPI",
    addKpiBody:
      "Create KPIs right where they belong — the “+ KPI” button adds one to this section.",
    entryTitle: "Enter your numbers",
    entryBody: "Head to Entry to log today's values for your KPIs — it takes seconds.",
    projectsTitle: "Group with projects",
    projectsBody: "Bundle related KPIs into projects to keep your dashboard organised.",
    settingsTitle: "Make it yours",
    settingsBody:
      "Theme, diagnostics and feedback live here — and you can restart this tour anytime.",
  },
};
