// Loads every page of a web export in headless Chromium through file:// and
// fails on console errors, page errors, failed requests, any dialog, an
// undecoded picture or a link to a file that is not there. With --month
// YYYY-MM, the index is loaded with the clock fixed in that month and must
// open that month's page. With --files, the writer's list of what it wrote
// (export_web's output): the pages loaded are exactly its pages, the
// pictures shown are exactly its pictures, and only the index of a
// multi-page export (--month) carries a script, one. With --boxes-like DIR,
// the same pages exported with every element as a picture: each element's
// box as the browser lays it out stays inside its picture (which holds the
// element with its frame and shadow), and two elements whose pictures do not
// overlap do not overlap either.
//   node check_pages.js --chromium PATH --site DIR [--month YYYY-MM] [--files FILE] [--boxes-like DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

function option(name) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
}

// The boxes of a page's elements, placed absolutely, in page order.
function elementBoxes(page) {
  return page.evaluate(() => Array.from(document.body.querySelectorAll('*'))
    .filter((element) => getComputedStyle(element).position === 'absolute')
    .map((element) => {
      const box = element.getBoundingClientRect();
      return { tag: element.tagName, left: box.left, top: box.top, right: box.right, bottom: box.bottom };
    }));
}

function checkBoxes(boxes, pictures, fault) {
  // Edges that touch do not overlap; a box laid out in fractions may reach a
  // pixel further than its picture, whose place is rounded.
  const slack = 1;
  const overlap = (a, b) => a.left < b.right - slack && b.left < a.right - slack
    && a.top < b.bottom - slack && b.top < a.bottom - slack;
  const inside = (a, b) => a.left >= b.left - slack && a.top >= b.top - slack
    && a.right <= b.right + slack && a.bottom <= b.bottom + slack;
  const text = (box) => `${box.tag} ${Math.round(box.left)},${Math.round(box.top)} to ${Math.round(box.right)},${Math.round(box.bottom)}`;
  if (boxes.length !== pictures.length) {
    fault(`${boxes.length} elements, but ${pictures.length} pictures`);
    return;
  }
  boxes.forEach((box, index) => {
    if (!inside(box, pictures[index])) fault(`element ${index + 1} (${text(box)}) outgrows its picture (${text(pictures[index])})`);
    for (let other = index + 1; other < boxes.length; ++other) {
      if (overlap(box, boxes[other]) && !overlap(pictures[index], pictures[other])) {
        fault(`elements ${index + 1} (${text(box)}) and ${other + 1} (${text(boxes[other])}) overlap`);
      }
    }
  });
}

async function main() {
  const site = path.resolve(option('--site'));
  const month = option('--month');
  const faults = [];
  const listFile = option('--files');
  const listed = listFile ? fs.readFileSync(listFile, 'utf8').split('\n').filter((line) => line) : undefined;
  const picturesShown = new Set();
  const boxesLike = option('--boxes-like') && path.resolve(option('--boxes-like'));
  const browser = await chromium.launch({ executablePath: option('--chromium'), args: ['--no-sandbox'] });
  try {
    const pages = fs.readdirSync(site).filter((name) => name.endsWith('.html')).sort();
    for (const name of pages) {
      const context = await browser.newContext();
      const page = await context.newPage();
      const fault = (what) => faults.push(`${name}: ${what}`);
      page.on('console', (message) => { if (message.type() === 'error') fault(`console: ${message.text()}`); });
      page.on('pageerror', (error) => fault(`page error: ${error.message}`));
      page.on('requestfailed', (request) => fault(`request failed: ${request.url()}`));
      page.on('dialog', async (dialog) => { fault(`dialog: ${dialog.message()}`); await dialog.dismiss(); });
      await page.goto(pathToFileURL(path.join(site, name)).href, { waitUntil: 'load' });
      await page.waitForLoadState('load');
      const here = decodeURIComponent(new URL(page.url()).pathname);
      const shown = await page.evaluate(() => ({
        pictures: Array.from(document.images).map((img) => ({ src: img.getAttribute('src'), width: img.naturalWidth })),
        links: Array.from(document.querySelectorAll('a[href]')).map((a) => a.getAttribute('href')),
        scripts: document.querySelectorAll('script').length,
      }));
      for (const picture of shown.pictures) {
        if (!(picture.width > 0)) fault(`picture not decoded: ${picture.src}`);
      }
      for (const link of shown.links) {
        if (/^(https?|mailto):/i.test(link)) continue;
        const target = path.join(path.dirname(here), decodeURIComponent(link.split('#')[0]));
        if (!fs.existsSync(target)) fault(`link to nothing: ${link}`);
      }
      if (/^javascript:/i.test(shown.links.join(' '))) fault('a javascript: link');
      if (boxesLike) {
        const boxes = await elementBoxes(page);
        await page.goto(pathToFileURL(path.join(boxesLike, name)).href, { waitUntil: 'load' });
        checkBoxes(boxes, await elementBoxes(page), fault);
      }
      await context.close();
      if (listed) {
        // Counted with scripts off, so that the index stays itself.
        const still = await browser.newContext({ javaScriptEnabled: false });
        const counted = await still.newPage();
        await counted.goto(pathToFileURL(path.join(site, name)).href, { waitUntil: 'load' });
        const own = await counted.evaluate(() => ({
          pictures: Array.from(document.images).map((img) => img.getAttribute('src')),
          scripts: document.querySelectorAll('script').length,
        }));
        own.pictures.forEach((src) => picturesShown.add(decodeURIComponent(src)));
        const scriptsExpected = month && name === 'index.html' ? 1 : 0;
        if (own.scripts !== scriptsExpected) fault(`${own.scripts} scripts, not ${scriptsExpected}`);
        await still.close();
      }
    }
    if (listed) {
      const same = (a, b) => JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());
      const listedPages = listed.filter((file) => file.endsWith('.html'));
      const listedPictures = listed.filter((file) => !file.endsWith('.html'));
      const shownPictures = [...picturesShown].filter((src) => !/^[a-z]+:/i.test(src));
      if (!same(pages, listedPages)) faults.push(`pages ${pages} are not the written ${listedPages}`);
      if (!same(shownPictures, listedPictures)) {
        faults.push(`pictures shown ${shownPictures.sort()} are not the written ${listedPictures.sort()}`);
      }
    }
    if (month) {
      const [year, monthOfYear] = month.split('-').map(Number);
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.clock.setFixedTime(new Date(year, monthOfYear - 1, 15, 12, 0, 0));
      await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
      const expected = `_${year}${String(monthOfYear).padStart(2, '0')}.html`;
      try {
        await page.waitForURL((url) => url.pathname.endsWith(expected), { timeout: 10000 });
      } catch (error) {
        faults.push(`index opened ${page.url()}, not the page ending in ${expected}`);
      }
      await context.close();
    }
  } finally {
    await browser.close();
  }
  if (faults.length) {
    console.error(faults.join('\n'));
    process.exit(1);
  }
  console.log(`checked ${site}`);
}

main().catch((error) => { console.error(error); process.exit(1); });
