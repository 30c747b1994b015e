// Where the web tests find what they drive; each can be set from outside.
import { existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../', import.meta.url));

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, name);
    if (dir && existsSync(candidate)) return candidate;
  }
  return null;
}

export const paths = {
  root,
  wasmGame: process.env.FD_WASM_GAME || join(root, 'build/wasm/apps/fortune-dash.js'),
  nativeGame: process.env.FD_NATIVE_GAME || join(root, 'build/default/apps/fortune-dash'),
  site: process.env.FD_WEB_SITE || join(root, 'build/web'),
  chromium: process.env.FD_CHROMIUM || onPath('chromium') || onPath('chromium-browser') || onPath('google-chrome'),
  requireNative() {
    if (!existsSync(this.nativeGame))
      throw new Error(`no native game at ${this.nativeGame}: build the default preset first (or set FD_NATIVE_GAME)`);
  },
};

// This compiler's node output fetches its files itself; node's own fetch would take over.
export const nodeArgs = ['--no-experimental-fetch'];
