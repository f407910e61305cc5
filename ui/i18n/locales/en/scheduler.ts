// So far only the run buttons' toast action; the scheduler brings the rest.
export default {
  viewDetails: "View details",
};
