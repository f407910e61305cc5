import { configure } from "@testing-library/dom";

// findBy*/waitFor wait for what they check; on a loaded machine a first render of a dialog
// can take seconds, so their deadline is generous (they return as soon as the check holds).
configure({ asyncUtilTimeout: 30_000 });
