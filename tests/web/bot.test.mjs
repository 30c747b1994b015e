// The bot in the WebAssembly build, run by node, plays exactly the runs the
// native build plays for the same seed: same levels, scores, coins, times.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { paths, nodeArgs } from './paths.mjs';

// The wasm game finds its packed assets beside itself, from its own folder.
const wasmOptions = { cwd: dirname(paths.wasmGame) };

function runLines(command, args, options = {}) {
  const r = spawnSync(command, args, { encoding: 'utf8', timeout: 10 * 60 * 1000, maxBuffer: 64 << 20, ...options });
  assert.equal(r.error, undefined, `${command} did not run: ${r.error}`);
  assert.equal(r.status, 0, `${command} ${args.join(' ')} failed:\n${r.stderr}`);
  return r.stdout.split('\n').filter((line) => line.startsWith('run '));
}

test('the bot plays the same runs in wasm as natively', { timeout: 20 * 60 * 1000 }, () => {
  paths.requireNative();
  for (const seed of ['7', '4000000000']) {
    const data = mkdtempSync(join(tmpdir(), 'fd-bot-'));
    try {
      const args = ['--headless', '--autoplay', '--seed', seed, '--levels', '3'];
      const native = runLines(paths.nativeGame, [...args, '--data-dir', data]);
      const wasm = runLines(process.execPath, [...nodeArgs, paths.wasmGame, ...args], wasmOptions);
      assert.equal(native.length, 3, `seed ${seed}: the native bot printed ${native.length} run lines`);
      assert.deepEqual(wasm, native, `seed ${seed}`);
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
  }
});

test('a bad option in wasm is refused as natively', () => {
  const r = spawnSync(process.execPath, [...nodeArgs, paths.wasmGame, '--headless', '--autoplay', '--seed', 'x'],
                      { encoding: 'utf8', ...wasmOptions });
  assert.match(r.stderr, /--seed needs a whole number/);
});
