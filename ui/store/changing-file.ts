// A change, or a read that decides something, that met a file another program kept changing:
// it wrote nothing. The store knows no languages, so the frame hands in the text in the
// user's language; until then it reads in English.

type Describe = (fileName: string) => string;

const english: Describe = (fileName) =>
  `${fileName} is being changed by another program, so nothing was saved. Try again in a moment.`;
let describe: Describe = english;

/** Sets the text a FileChangingError carries; without an argument, back to English. */
export function setChangingFileText(text: Describe = english): void {
  describe = text;
}

export class FileChangingError extends Error {
  readonly fileName: string;

  constructor(readonly path: string) {
    const fileName = path.slice(path.lastIndexOf("/") + 1);
    super(describe(fileName));
    this.name = "FileChangingError";
    this.fileName = fileName;
  }
}
