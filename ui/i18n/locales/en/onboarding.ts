// So far only the first-KPI toast; the onboarding dialog and the tour bring the rest.
export default {
  done: {
    toast: "Your first KPI is ready — top it up every day under Daily Entry.",
  },
};
