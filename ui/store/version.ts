/** The program's version: written to the settings file, shown in the about card and sidebar. */
export const APP_VERSION = "1.0.8";
