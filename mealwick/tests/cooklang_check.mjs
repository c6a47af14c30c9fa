// Reads .cook files with the official Cooklang parser and prints, one JSON
// line per file, what it found: the parser's report (warnings and errors),
// the metadata, every ingredient with its quantity at scale 1 and 2, and the
// text of every step. Usage: node --experimental-wasm-modules
// cooklang_check.mjs MODULE FILE...
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

const [moduleDir, ...files] = process.argv.slice(2);
const { CooklangParser } = await import(pathToFileURL(moduleDir + '/index.js').href);
const parser = new CooklangParser();

function numeric(quantity) {
  if (!quantity || !quantity.value || quantity.value.type !== 'number') return null;
  const v = quantity.value.value;
  if (v.type === 'regular') return v.value;
  if (v.type === 'fraction') return v.value.whole + v.value.num / v.value.den;
  return null;
}

for (const file of files) {
  const text = readFileSync(file, 'utf8');
  const [recipe, report] = parser.parse(text, 1);
  const [scaled] = parser.parse(text, 2);
  const steps = [];
  for (const section of recipe.sections) {
    if (section.name) steps.push('SECTION ' + section.name);
    for (const content of section.content) {
      if (content.type !== 'step') {
        steps.push('NOTE ' + JSON.stringify(content.value));
        continue;
      }
      // Text, and the quantities the parser finds in it ("3 min"), as text.
      steps.push(content.value.items.map((item) => {
        if (item.type === 'text') return item.value;
        if (item.type === 'inlineQuantity') {
          const q = recipe.inlineQuantities[item.index];
          return String(numeric(q)) + (q.unit ? ' ' + q.unit : '');
        }
        return '';
      }).join(''));
    }
  }
  console.log(JSON.stringify({
    file,
    report,
    title: recipe.title ?? null,
    servings: recipe.servings ?? null,
    course: recipe.course ?? null,
    tags: [...recipe.tags],
    ingredients: recipe.ingredients.map((ingredient, i) => ({
      name: ingredient.name,
      quantity: numeric(ingredient.quantity),
      unit: ingredient.quantity?.unit ?? null,
      note: ingredient.note ?? null,
      scaled: numeric(scaled.ingredients[i].quantity),
      scaledUnit: scaled.ingredients[i].quantity?.unit ?? null,
    })),
    steps,
  }));
}
