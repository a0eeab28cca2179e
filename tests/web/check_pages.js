// Loads every page of a web export in headless Chromium through file:// and
// fails on console errors, page errors, failed requests, any dialog, an
// undecoded picture or a link to a file that is not there. With --month
// YYYY-MM, the index is loaded with the clock fixed in that month and must
// open that month's page.
//   node check_pages.js --chromium PATH --site DIR [--month YYYY-MM] [--counts FILE]
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');

function option(name) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
}

async function main() {
  const site = path.resolve(option('--site'));
  const month = option('--month');
  const faults = [];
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
      await context.close();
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
