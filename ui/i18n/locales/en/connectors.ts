// The connector catalogue's texts: library, request form, and each service's names, setup
// guide and metrics.
export default {
  library: {
    title: "Connector Library",
    searchPlaceholder: "Search connectors and metrics…",
    pickConnectorHint: "Select a connector from the list to see its metrics.",
    emptySearch: "No connectors match your search.",
    noMetricsMatch: "No metrics match your search.",
    metrics: "Metrics",
    useSelected: "Use selected metric",
    officialDocs: "Official API docs",
    lowerIsBetter: "lower is better",
    comingSoon: "Coming soon",
    comingSoonHint: "Planned for a later release.",
  },
  request: {
    entryButton: "Request a connector",
    title: "Request a connector",
    subtitle:
      "Missing a service? Tell us which one — the most-requested connectors get built first.",
    serviceLabel: "Service",
    servicePlaceholder: "e.g. Shopify, GitHub, Notion…",
    notesLabel: "What would you track?",
    notesPlaceholder:
      "Metrics you care about, a link to the API docs — anything that helps. (optional)",
    mailNote:
      "This opens your email app with a pre-filled message to the Zelvanor team. Nothing is sent automatically.",
    send: "Send request",
    sending: "Opening…",
    subject: "Connector request: {{service}}",
    bodyIntro: "I'd like to request a Zelvanor connector:",
    sent: "Opening your email app…",
    failed: "Couldn't open your email app",
  },
  categories: {
    analytics: "Analytics",
    revenue: "Revenue",
    marketing: "Marketing",
    development: "Development",
    other: "Other",
  },
  comingSoon: { github: "GitHub" },
  setup: { guideHeader: "Setup Guide" },
  gsc: {
    name: "Google Search Console",
    description: "SEO traffic and rankings from Google search.",
    parameters: {
      site: {
        label: "Site URL",
        help: "The Search Console property the service account was invited to. Write a Domain property as sc-domain:example.com, a URL-prefix property as its full URL with the trailing slash.",
      },
    },
    setup: {
      step1: {
        title: "Create a Service Account in Google Cloud Console",
        body: "Go to IAM & Admin → Service Accounts → Create Service Account.\n\nGive it a descriptive name like 'zelvanor-gsc'. The role can be left empty for Zelvanor's purposes — we grant access per-property in step 3.",
        linkLabel: "Open Google Cloud Console",
      },
      step2: {
        title: "Create a JSON key for the Service Account",
        body: "On the Service Account's page, go to the Keys tab → Add Key → Create new key → JSON → Create.\n\nThe file downloads automatically. Keep it private — it's a credential.",
      },
      step3: {
        title: "Invite the Service Account to your Search Console property",
        body: "Open Search Console → pick your property → Settings → Users and permissions → Add user.\n\nPaste the Service Account's email address (the client_email field in the JSON key, e.g. zelvanor-gsc@my-project.iam.gserviceaccount.com) and grant it Restricted permission.",
        linkLabel: "Open Search Console",
      },
      step4: {
        title: "Paste the downloaded JSON key below",
        body: "Copy the full content of the JSON file and paste it into the input field. The key is stored in your macOS Keychain, not in any exportable Zelvanor file.",
        bodyLocal:
          "Copy the full content of the JSON file and paste it into the input field. The key is stored in your system keyring, not in any exportable Zelvanor file.",
      },
    },
    metrics: {
      "monthly-clicks": {
        name: "Monthly clicks",
        description: "Clicks from Google search results to your site this month.",
        suggestedName: "GSC Monthly Clicks",
      },
      "monthly-impressions": {
        name: "Monthly impressions",
        description: "How often your site appeared in Google search results this month.",
        suggestedName: "GSC Monthly Impressions",
      },
      "monthly-ctr": {
        name: "Monthly average CTR",
        description: "Share of impressions that led to a click this month, in percent.",
        suggestedName: "GSC Monthly CTR",
      },
      "monthly-position": {
        name: "Monthly average position",
        description:
          "Average ranking position in Google search this month. Lower is better — rank 1 is best.",
        suggestedName: "GSC Monthly Position",
      },
      "last-28d-clicks": {
        name: "Last 28 days clicks",
        description: "Clicks from Google search over the last 28 days.",
        suggestedName: "GSC 28d Clicks",
      },
      "previous-month-clicks": {
        name: "Previous month clicks",
        description: "Clicks from Google search in the whole previous month.",
        suggestedName: "GSC Previous Month Clicks",
      },
    },
  },
  ga4: {
    name: "Google Analytics 4",
    description: "Website and app analytics from Google Analytics 4.",
    parameters: {
      propertyId: {
        label: "GA4 Property ID",
        help: "The numeric ID of your GA4 property (not the 'G-XXXX' measurement ID). Find it under Admin → Property Settings → Property Details.",
      },
    },
    setup: {
      step1: {
        title: "Create a Service Account in Google Cloud Console",
        body: "Go to IAM & Admin → Service Accounts → Create Service Account.\n\nGive it a descriptive name like 'zelvanor-ga4'. You can reuse the same SA for both GSC and GA4 if you want.",
        linkLabel: "Open Google Cloud Console",
      },
      step2: {
        title: "Enable the Google Analytics Data API",
        body: "The SA needs the Analytics Data API to be enabled on the project. Open the API library and click Enable.",
        linkLabel: "Enable Analytics Data API",
      },
      step3: {
        title: "Grant the Service Account access to your GA4 property",
        body: "Open Google Analytics → Admin → (in the Property column) Property access management → +Add users.\n\nEnter the Service Account email (the client_email field in the JSON key), role Viewer. Uncheck 'Notify new users by email'.",
        linkLabel: "Open Google Analytics",
      },
      step4: {
        title: "Paste the downloaded JSON key below",
        body: "Copy the full content of the JSON file and paste it into the input field. The key is stored in your macOS Keychain, not in any exportable Zelvanor file.",
        bodyLocal:
          "Copy the full content of the JSON file and paste it into the input field. The key is stored in your system keyring, not in any exportable Zelvanor file.",
      },
    },
    metrics: {
      "monthly-active-users": {
        name: "Monthly active users",
        description: "Users who engaged with your site or app this month.",
        suggestedName: "GA4 Monthly Active Users",
      },
      "monthly-sessions": {
        name: "Monthly sessions",
        description: "Sessions started on your site or app this month.",
        suggestedName: "GA4 Monthly Sessions",
      },
      "monthly-new-users": {
        name: "Monthly new users",
        description: "Users who visited for the first time this month.",
        suggestedName: "GA4 Monthly New Users",
      },
      "monthly-conversions": {
        name: "Monthly conversions",
        description: "Conversion events recorded this month.",
        suggestedName: "GA4 Monthly Conversions",
      },
      "avg-session-duration": {
        name: "Average session duration",
        description: "Average engagement time per session, shown in minutes.",
        suggestedName: "GA4 Avg Session Duration",
      },
    },
  },
  plausible: {
    name: "Plausible",
    description: "Privacy-friendly website analytics from Plausible.",
    parameters: {
      siteId: {
        label: "Site domain",
        help: "Your site's domain exactly as Plausible shows it, e.g. example.com — without https://.",
      },
    },
    setup: {
      step1: {
        title: "Open your Plausible API keys",
        body: "Sign in to Plausible and go to Account Settings → API Keys.",
        linkLabel: "Open Plausible API keys",
      },
      step2: {
        title: "Create an API key",
        body: "Click '+ New API Key', give it a name and copy the key. Paste it below — it's stored in your macOS Keychain, never in a Zelvanor file.",
        bodyLocal:
          "Click '+ New API Key', give it a name and copy the key. Paste it below — it's stored in your system keyring, never in a Zelvanor file.",
      },
      step3: {
        title: "Note your site domain",
        body: "Your site domain is shown in the Plausible dashboard (e.g. example.com). You'll enter it as a parameter in the next step.",
      },
    },
    metrics: {
      "visitors-month": {
        name: "Visitors (this month)",
        description: "Unique visitors to your site this month.",
        suggestedName: "Plausible Visitors (Month)",
      },
      "visitors-year": {
        name: "Visitors (this year)",
        description: "Unique visitors to your site since 1 January.",
        suggestedName: "Plausible Visitors (Year)",
      },
      "pageviews-month": {
        name: "Pageviews (this month)",
        description: "Pages viewed on your site this month.",
        suggestedName: "Plausible Pageviews (Month)",
      },
      "pageviews-year": {
        name: "Pageviews (this year)",
        description: "Pages viewed on your site since 1 January.",
        suggestedName: "Plausible Pageviews (Year)",
      },
      "bounce-rate-month": {
        name: "Bounce rate (this month)",
        description: "Share of visits that left after one page this month. Lower is better.",
        suggestedName: "Plausible Bounce Rate",
      },
      "visit-duration-month": {
        name: "Avg visit duration (this month)",
        description: "Average length of a visit this month, shown in minutes.",
        suggestedName: "Plausible Visit Duration",
      },
    },
  },
  polar: {
    name: "Polar",
    description: "Revenue, MRR and subscriptions from your Polar account.",
    parameters: {
      organizationId: {
        label: "Organization ID",
        help: "Your Polar organization's UUID. Find it in the Polar dashboard under Settings → General.",
      },
    },
    setup: {
      step1: {
        title: "Open your Polar dashboard",
        body: "Sign in to Polar and select the organization you want to track.",
        linkLabel: "Open Polar",
      },
      step2: {
        title: "Create an Organization Access Token",
        body: "Go to Settings → Developers → New Token. Give it the 'metrics:read' scope and copy the token (it starts with polar_oat_).\n\nPaste it below — it's stored in your macOS Keychain, never in a Zelvanor file.",
        bodyLocal:
          "Go to Settings → Developers → New Token. Give it the 'metrics:read' scope and copy the token (it starts with polar_oat_).\n\nPaste it below — it's stored in your system keyring, never in a Zelvanor file.",
      },
      step3: {
        title: "Copy your Organization ID",
        body: "Still under Settings → General, copy the Organization ID (a UUID). You'll paste it as a parameter in the next step.",
      },
    },
    metrics: {
      mrr: {
        name: "MRR",
        description: "Monthly recurring revenue of your subscriptions.",
        suggestedName: "Polar MRR",
      },
      "active-subscriptions": {
        name: "Active subscriptions",
        description: "Subscriptions active this month.",
        suggestedName: "Polar Active Subscriptions",
      },
      "revenue-month": {
        name: "Revenue (this month)",
        description: "Revenue earned this month.",
        suggestedName: "Polar Revenue (Month)",
      },
      "revenue-year": {
        name: "Revenue (this year)",
        description: "Revenue earned since 1 January, summed over the months.",
        suggestedName: "Polar Revenue (Year)",
      },
      "orders-month": {
        name: "Orders (this month)",
        description: "Orders placed this month.",
        suggestedName: "Polar Orders (Month)",
      },
      "orders-year": {
        name: "Orders (this year)",
        description: "Orders placed since 1 January, summed over the months.",
        suggestedName: "Polar Orders (Year)",
      },
    },
  },
  stripe: {
    name: "Stripe",
    description: "Your Stripe account balance (available and pending).",
    setup: {
      step1: {
        title: "Open your Stripe API keys",
        body: "Sign in to Stripe and go to Developers → API keys.",
        linkLabel: "Open Stripe API keys",
      },
      step2: {
        title: "Create a restricted, read-only key",
        body: "Click 'Create restricted key', give it 'Read' permission for Balance and leave everything else at 'None'. Copy the key (it starts with rk_live_).\n\nDon't use your full secret key. The key is stored in your macOS Keychain, never in a Zelvanor file.",
        bodyLocal:
          "Click 'Create restricted key', give it 'Read' permission for Balance and leave everything else at 'None'. Copy the key (it starts with rk_live_).\n\nDon't use your full secret key. The key is stored in your system keyring, never in a Zelvanor file.",
      },
    },
    metrics: {
      "available-balance": {
        name: "Available balance",
        description: "Funds available for payout, in your account's primary currency.",
        suggestedName: "Stripe Available Balance",
      },
      "pending-balance": {
        name: "Pending balance",
        description: "Funds not yet available, in your account's primary currency.",
        suggestedName: "Stripe Pending Balance",
      },
    },
  },
  awin: {
    name: "Awin",
    description: "Affiliate commission, sales and volume from the Awin network.",
    parameters: {
      publisherId: {
        label: "Publisher ID",
        help: "Your numeric Awin publisher ID, shown next to your account name in the Awin dashboard.",
      },
      region: {
        label: "Region",
        help: "The two-letter Awin market to report on (e.g. DE, GB, US). Reports are filtered to advertisers in this region.",
      },
    },
    setup: {
      step1: {
        title: "Open the Awin dashboard",
        body: "Sign in to your Awin publisher account.",
        linkLabel: "Open Awin",
      },
      step2: {
        title: "Create an API token",
        body: "Go to Tools → API → create a new token and copy it. Paste it below — it's stored in your macOS Keychain, never in a Zelvanor file.",
        bodyLocal:
          "Go to Tools → API → create a new token and copy it. Paste it below — it's stored in your system keyring, never in a Zelvanor file.",
      },
      step3: {
        title: "Note your Publisher ID and region",
        body: "Your publisher ID is shown next to your account name. Pick the region (market) you operate in — you'll enter both as parameters in the next step.",
      },
    },
    metrics: {
      "pending-commission-month": {
        name: "Pending commission (this month)",
        description: "Commission awaiting approval for transactions this month.",
        suggestedName: "Awin Pending Commission (Month)",
      },
      "pending-commission-year": {
        name: "Pending commission (this year)",
        description: "Commission awaiting approval for transactions since 1 January.",
        suggestedName: "Awin Pending Commission (Year)",
      },
      "sales-count-month": {
        name: "Sales (this month)",
        description: "Number of sales tracked this month.",
        suggestedName: "Awin Sales (Month)",
      },
      "sales-count-year": {
        name: "Sales (this year)",
        description: "Number of sales tracked since 1 January.",
        suggestedName: "Awin Sales (Year)",
      },
      "sale-volume-month": {
        name: "Sale volume (this month)",
        description: "Total value of the sales tracked this month.",
        suggestedName: "Awin Sale Volume (Month)",
      },
      "sale-volume-year": {
        name: "Sale volume (this year)",
        description: "Total value of the sales tracked since 1 January.",
        suggestedName: "Awin Sale Volume (Year)",
      },
      "clicks-month": {
        name: "Clicks (this month)",
        description: "Clicks on your affiliate links this month.",
        suggestedName: "Awin Clicks (Month)",
      },
      "clicks-year": {
        name: "Clicks (this year)",
        description: "Clicks on your affiliate links since 1 January.",
        suggestedName: "Awin Clicks (Year)",
      },
    },
  },
};
