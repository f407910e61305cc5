/**
 * Dialogs render slowly in jsdom when the machine is busy: a test that drives one gets this
 * cap. It stops a hang; it times nothing.
 */
export const DIALOG_TEST_TIMEOUT = 120_000;
