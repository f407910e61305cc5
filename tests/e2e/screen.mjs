// The X screen as a user sees it: `xwd` reads the root window's pixels (what the X server
// shows, not what WebDriver renders), and a small PNG writer keeps a copy to look at.
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { promisify } from "node:util";
import { crc32, deflateSync } from "node:zlib";

const run = promisify(execFile);

/** A screen capture: width, height and the pixels as RGB bytes, row by row. */
export class Capture {
  constructor(width, height, rgb) {
    this.width = width;
    this.height = height;
    this.rgb = rgb;
  }

  /** The largest difference of a channel at (x, y) between this capture and `other`. */
  delta(other, x, y) {
    const i = (y * this.width + x) * 3;
    let most = 0;
    for (let c = 0; c < 3; c++) most = Math.max(most, Math.abs(this.rgb[i + c] - other.rgb[i + c]));
    return most;
  }

  /** Whether the pixel at (x, y) differs between this capture and `other` by more than `tolerance`. */
  differs(other, x, y, tolerance = 0) {
    return this.delta(other, x, y) > tolerance;
  }

  equals(other) {
    return this.width === other.width && this.height === other.height && this.rgb.equals(other.rgb);
  }

  /** The smallest rectangle holding every pixel that differs from `other`, or null. */
  changedBox(other, tolerance = 0) {
    let left = Infinity;
    let top = Infinity;
    let right = -1;
    let bottom = -1;
    for (let y = 0; y < this.height; y++)
      for (let x = 0; x < this.width; x++)
        if (this.differs(other, x, y, tolerance)) {
          left = Math.min(left, x);
          right = Math.max(right, x);
          top = Math.min(top, y);
          bottom = Math.max(bottom, y);
        }
    return right < 0
      ? null
      : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
  }

  /** Saves the capture as a PNG file. */
  savePng(path) {
    const row = this.width * 3 + 1;
    const raw = Buffer.alloc(row * this.height);
    for (let y = 0; y < this.height; y++)
      this.rgb.copy(raw, y * row + 1, y * this.width * 3, (y + 1) * this.width * 3);
    const chunk = (type, data) => {
      const length = Buffer.alloc(4);
      length.writeUInt32BE(data.length);
      const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
      const crc = Buffer.alloc(4);
      crc.writeUInt32BE(crc32(body));
      return Buffer.concat([length, body, crc]);
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(this.width, 0);
    header.writeUInt32BE(this.height, 4);
    header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB, no interlace
    writeFileSync(
      path,
      Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk("IHDR", header),
        chunk("IDAT", deflateSync(raw)),
        chunk("IEND", Buffer.alloc(0)),
      ]),
    );
  }
}

/** Reads an XWD image of a true-colour screen (what `xwd -root` writes on Xvfb). */
export function parseXwd(data) {
  const field = (i) => data.readUInt32BE(i * 4);
  const headerSize = field(0);
  const [width, height] = [field(4), field(5)];
  const byteOrder = field(7);
  const bitsPerPixel = field(11);
  const bytesPerLine = field(12);
  const masks = [field(14), field(15), field(16)];
  const colours = field(19);
  if (bitsPerPixel !== 32 && bitsPerPixel !== 24)
    throw new Error(`xwd: ${bitsPerPixel} bits per pixel are not read here`);
  const bytes = bitsPerPixel / 8;
  const shifts = masks.map((mask) => Math.log2(mask & -mask));
  const start = headerSize + colours * 12;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = start + y * bytesPerLine + x * bytes;
      let pixel = 0;
      for (let b = 0; b < bytes; b++) {
        const byte = data[at + (byteOrder === 0 ? b : bytes - 1 - b)];
        pixel += byte * 2 ** (8 * b);
      }
      const o = (y * width + x) * 3;
      for (let c = 0; c < 3; c++) rgb[o + c] = Math.floor(pixel / 2 ** shifts[c]) & 0xff;
    }
  }
  return new Capture(width, height, rgb);
}

/** The whole X screen of `display` (default: this process's DISPLAY). */
export async function captureScreen(display = process.env.DISPLAY) {
  const { stdout } = await run("xwd", ["-root", "-silent"], {
    env: { ...process.env, DISPLAY: display },
    encoding: "buffer",
    maxBuffer: 64 * 1024 * 1024,
  });
  return parseXwd(stdout);
}
