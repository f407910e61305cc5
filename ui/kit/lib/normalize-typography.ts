// Text pasted from documents and chat apps carries typographic punctuation that breaks
// shell commands, URLs and JSON paths; fields for those hand back the plain forms.
const REPLACEMENTS: [RegExp, string][] = [
  [/[\u201C\u201D\u201E\u201F\u2033\u2036]/g, '"'],
  [/[\u2018\u2019\u201A\u201B\u2032\u2035]/g, "'"],
  [/[\u2013\u2014]/g, "-"],
  [/\u2026/g, "..."],
];

export function normalizeTypography(text: string): string {
  return REPLACEMENTS.reduce((result, [pattern, plain]) => result.replace(pattern, plain), text);
}
