// So far only the first-KPI toast; the onboarding dialog and the tour bring the rest.
export default {
  done: {
    toast: "Dein erster KPI ist bereit — trag ihn jeden Tag unter Tägliche Erfassung ein.",
  },
};
