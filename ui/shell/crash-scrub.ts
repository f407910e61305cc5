import type { ErrorEvent } from "@sentry/browser";

// Reports carry no personal data: file paths (which name the user's folders) become
// "<path>", and URLs lose their query strings, which may hold keys or tokens.

const URL_QUERY = /\b([a-z][a-z0-9+.-]*:\/\/[^\s"'<>?]*)\?[^\s"'<>]*/gi;
// Two or more "/segment" runs. Segments may hold letters of any script and spaces, so
// "/Users/Jörg Müller/Documents" goes as a whole.
const POSIX_PATH = /(?:\/[\p{L}\p{M}\p{N}_ .@~+-]+){2,}\/?/gu;
// Drive letter, colon, backslash, up to the next blank or quote; a following word that
// holds another backslash still belongs to the path ("C:\Program Files\App\x.js").
const WINDOWS_PATH = /[A-Za-z]:\\[^\s"']+(?: [^\s"'\\]*\\[^\s"']*)*/g;

export function scrubPaths(text: string): string {
  return text
    .replace(URL_QUERY, "$1")
    .replace(POSIX_PATH, "<path>")
    .replace(WINDOWS_PATH, "<path>");
}

/** Runs on every event before it is sent; it never drops an event. */
export function scrubEvent<E extends ErrorEvent>(event: E): E {
  delete event.request;
  delete event.user;
  delete event.server_name;
  if (event.contexts) delete event.contexts.trace;
  event.extra = {};
  if (event.message) event.message = scrubPaths(event.message);
  if (event.logentry?.message) event.logentry.message = scrubPaths(event.logentry.message);
  for (const exception of event.exception?.values ?? []) {
    if (exception.value) exception.value = scrubPaths(exception.value);
  }
  return event;
}
