// Marks the phrase boundaries (文節) of every Japanese text of the game with BudouX's
// Japanese model and writes them to assets/text/phrases.json, where the game's line
// setting reads them: a line breaks only between two phrases where the Japanese line rules
// also allow it. Run by node at build time; the file is checked in, so building and
// playing the game need no node.
//
//   node tools/phrases/mark_phrases.mjs           writes assets/text/phrases.json
//   node tools/phrases/mark_phrases.mjs --check   exits 1 when the file is not what it would write
//   node tools/phrases/mark_phrases.mjs --help
//
// The texts: every string beyond ASCII in the JSON files under assets/ (the phrase file
// itself excepted), as the line-break checks collect them.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {loadDefaultJapaneseParser} from 'budoux';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const assets = path.join(root, 'assets');
const output = path.join(assets, 'text', 'phrases.json');
const keptWords =
    JSON.parse(fs.readFileSync(path.join(root, 'tools', 'phrases', 'keep_together.json'), 'utf8')).words;
const budouxVersion = JSON.parse(fs.readFileSync(
    path.join(path.dirname(fileURLToPath(import.meta.url)), 'node_modules', 'budoux', 'package.json'),
    'utf8')).version;

function jsonFiles(dir) {
  const out = [];
  for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...jsonFiles(p));
    else if (entry.name.endsWith('.json') && p !== output) out.push(p);
  }
  return out;
}

function collect(value, texts) {
  if (typeof value === 'string') {
    if (/[^\x00-\x7f]/.test(value)) texts.add(value);
  } else if (Array.isArray(value)) {
    for (const v of value) collect(v, texts);
  } else if (value && typeof value === 'object') {
    for (const v of Object.values(value)) collect(v, texts);
  }
}

// Joins phrases so that no boundary falls inside one of the hand-kept words.
function keepTogether(phrases, words) {
  const text = phrases.join('');
  const inside = new Set();
  for (const word of words) {
    for (let at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
      for (let k = at + 1; k < at + word.length; ++k) inside.add(k);
    }
  }
  const out = [];
  let offset = 0;
  for (const p of phrases) {
    if (out.length > 0 && inside.has(offset)) out[out.length - 1] += p;
    else out.push(p);
    offset += p.length;
  }
  return out;
}

// A space ends a phrase: BudouX puts the spaces of a text at the start of the phrase after
// them, and runs Latin words together; the line rules break after a space, not before.
function endAtSpaces(phrases) {
  const out = [];
  for (const p of phrases) {
    for (const piece of p.match(/[ \u3000]+|[^ \u3000]+[ \u3000]*/g)) {
      if (/^[ \u3000]+$/.test(piece) && out.length > 0) out[out.length - 1] += piece;
      else out.push(piece);
    }
  }
  return out;
}

// The phrases of one text, in order; joined they give the text back. A newline ends the
// phrase before it (it breaks the line anyway).
function phrasesOf(parser, text) {
  const out = [];
  const paragraphs = text.split('\n');
  paragraphs.forEach((para, i) => {
    const parts = para === '' ? [] : endAtSpaces(keepTogether(parser.parse(para), keptWords));
    if (i + 1 < paragraphs.length) {
      if (parts.length === 0) parts.push('');
      parts[parts.length - 1] += '\n';
    }
    for (const p of parts) if (p !== '') out.push(p);
  });
  if (out.join('') !== text) throw new Error(`phrases do not give the text back: ${text}`);
  return out;
}

function render() {
  const texts = new Set();
  for (const file of jsonFiles(assets).sort()) {
    collect(JSON.parse(fs.readFileSync(file, 'utf8')), texts);
  }
  const parser = loadDefaultJapaneseParser();
  const sorted = [...texts].sort();
  const lines = sorted.map(
      (t, i) => `    ${JSON.stringify(t)}: ${JSON.stringify(phrasesOf(parser, t))}` +
          (i + 1 < sorted.length ? ',' : ''));
  return [
    '{',
    '  "about": "Phrase boundaries of every Japanese text of the assets, marked by BudouX\'s ' +
        'Japanese model. Written by tools/phrases/mark_phrases.mjs: do not edit.",',
    `  "budoux": ${JSON.stringify(budouxVersion)},`,
    '  "phrases": {',
    ...lines,
    '  }',
    '}',
    '',
  ].join('\n');
}

const args = process.argv.slice(2);
if (args.includes('--help') || args.includes('-h')) {
  console.log('usage: node tools/phrases/mark_phrases.mjs [--check]\n' +
              'Writes assets/text/phrases.json (the phrase boundaries of every Japanese text);\n' +
              'with --check, writes nothing and exits 1 when that file is out of date.');
  process.exit(0);
}
const text = render();
const rel = path.relative(root, output);
if (args.includes('--check')) {
  const current = fs.existsSync(output) ? fs.readFileSync(output, 'utf8') : '';
  if (current !== text) {
    console.error(`${rel} is out of date: run node tools/phrases/mark_phrases.mjs`);
    process.exit(1);
  }
  console.log(`${rel} is current`);
} else {
  fs.writeFileSync(output, text);
  console.log(`wrote ${rel}`);
}
