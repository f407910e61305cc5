// The error screen's texts; the fetch and connector errors join this namespace later.
export default {
  boundaryTitle: "Something went wrong",
  boundaryBody: "This screen hit an unexpected error. Your data is safe on disk — try reloading.",
  reload: "Reload",
};
