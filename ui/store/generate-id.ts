const URL_SAFE_SYMBOLS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

/** A random id: each character from the low 6 bits of one cryptographically random byte. */
export function generateId(size = 21): string {
  const bytes = crypto.getRandomValues(new Uint8Array(size));
  let id = "";
  for (const byte of bytes) id += URL_SAFE_SYMBOLS[byte & 63];
  return id;
}
