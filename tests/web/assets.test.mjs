// The browser's copy of the assets (scripts/web-assets.sh): the same files
// under the same texture paths, opaque pictures as JPEG, the rest kept, and
// a later run follows the source folder's changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { paths } from './paths.mjs';

const script = join(paths.root, 'scripts/web-assets.sh');

function pack(src, out) {
  const r = spawnSync(script, [src, out], { encoding: 'utf8' });
  assert.equal(r.status, 0, `web-assets.sh failed:\n${r.stderr}`);
}

const isJpeg = (file) => readFileSync(file).subarray(0, 3).equals(Buffer.from([0xff, 0xd8, 0xff]));
const isPng = (file) => readFileSync(file).subarray(1, 4).toString() === 'PNG';

test('the browser copy keeps every file under its path, with lighter pictures', () => {
  const folder = mkdtempSync(join(tmpdir(), 'fd-web-assets-'));
  const src = join(folder, 'assets'), out = join(folder, 'out');
  try {
    mkdirSync(join(src, 'sky'), { recursive: true });
    mkdirSync(join(src, 'icons'), { recursive: true });
    const sky = join(paths.root, 'assets/textures/sky/forest.png');  // RGB
    const icon = join(paths.root, 'assets/ui/icons/coin.png');       // RGBA
    copyFileSync(sky, join(src, 'sky/forest.png'));
    copyFileSync(icon, join(src, 'icons/coin.png'));
    writeFileSync(join(src, 'Level.json'), '{"type": "Section"}\n');
    writeFileSync(join(src, 'README.md'), 'for designers\n');
    pack(src, out);

    assert.ok(isJpeg(join(out, 'sky/forest.jpg')), 'an opaque picture becomes JPEG');
    assert.ok(!existsSync(join(out, 'sky/forest.png')));
    assert.ok(isPng(join(out, 'icons/coin.png')), 'a picture with transparency stays PNG');
    assert.ok(readFileSync(join(out, 'sky/forest.jpg')).length < readFileSync(sky).length / 2);
    assert.ok(readFileSync(join(out, 'icons/coin.png')).length < readFileSync(icon).length);
    assert.equal(readFileSync(join(out, 'Level.json'), 'utf8'), '{"type": "Section"}\n');
    assert.ok(!existsSync(join(out, 'README.md')), 'the README is not downloaded');

    // An edited file is redone, a removed one goes from the copy.
    writeFileSync(join(src, 'Level.json'), '{"type": "Section", "length": 3}\n');
    const later = new Date(Date.now() + 5000);
    utimesSync(join(src, 'Level.json'), later, later);
    rmSync(join(src, 'sky/forest.png'));
    pack(src, out);
    assert.equal(readFileSync(join(out, 'Level.json'), 'utf8'), '{"type": "Section", "length": 3}\n');
    assert.ok(!existsSync(join(out, 'sky')), 'a removed picture and its emptied folder are gone');
    assert.ok(isPng(join(out, 'icons/coin.png')));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
