// The technical report and the user manual through the real program: the report filled from the
// machine of the test PC in both languages, its outside names shown as text; the manual's data, its
// printable page and its panel in Ayuda; both printed by Chromium, and both PDF exports through the
// PC's browser with their printable-view fallback.
import assert from "node:assert/strict";
import {
	existsSync,
	mkdirSync,
	readdirSync,
	readFileSync,
	renameSync,
	rmSync,
	statSync,
	writeFileSync,
} from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { TestPc, launchChromium, shots } from "./lib/test_pc.mjs";

const pc = new TestPc("report", 29);
let serving;
const edgeFolder = () =>
	path.join(pc.prefix, "drive_c/Program Files/Microsoft/Edge/Application");
// A gathering may run a whole analysis on the PC before it answers.
const slowMs = 240000;

// The test PC's graphics driver is 581.57; the run before saw an older one, so Inicio has a notice
// to show.
const optimizeFile = () => path.join(pc.folder, "data", "optimizacion.json");

before(async () => {
	await pc.up();
	mkdirSync(path.dirname(optimizeFile()), { recursive: true });
	writeFileSync(optimizeFile(), JSON.stringify({ seen: { driver: "576.88" } }));
	({ serving } = await pc.startServing());
});

after(() => pc.down());

const page = async (query) => {
	const reply = await pc.fetch(serving.port, `/report${query}`, {
		signal: AbortSignal.timeout(slowMs),
	});
	assert.equal(reply.status, 200);
	assert.match(reply.headers.get("content-type"), /^text\/html/);
	return reply.text();
};

// The page's own checks of a tab: no script error, no failed request but the browser's favicon.
const watch = (tab) => {
	const errors = [];
	tab.on("pageerror", (error) => errors.push(String(error)));
	tab.on(
		"console",
		(m) =>
			m.type() === "error" &&
			!/Failed to load resource/.test(m.text()) &&
			errors.push(m.text()),
	);
	tab.on(
		"response",
		(r) =>
			r.status() >= 400 &&
			!r.url().endsWith("/favicon.ico") &&
			errors.push(r.url()),
	);
	return errors;
};

test("the manual answers in the language asked for, with its contents", async () => {
	const data = async (query) =>
		(await pc.fetch(serving.port, `/api/manual${query}`)).json();
	const spanish = await data("");
	assert.equal(spanish.lang, "es");
	assert.equal((await data("?lang=EN")).lang, "es");
	const english = await data("?lang=en");
	assert.equal(english.lang, "en");
	assert.equal(english.date, "December 4, 2026");
	assert.equal(english.pdf_name, "VQControl_Manual_v2.3.107_EN.pdf");
	for (const manual of [spanish, english]) {
		assert.equal(manual.toc.length, 13);
		assert.doesNotMatch(manual.html, /\{\{|manual-version/);
	}
	assert.equal(spanish.toc[0].title, "Seguridad y juego limpio");
	assert.equal(english.toc.at(-1).sub[0].title, "Did you like VQ Control?");

	const page = async (query) => {
		const reply = await pc.fetch(serving.port, `/manual${query}`);
		assert.equal(reply.status, 200);
		assert.match(reply.headers.get("content-type"), /^text\/html/);
		return reply.text();
	};
	const plain = await page("");
	assert.match(plain, /^<!doctype html><html lang="es">/);
	// The Spanish page; its button says Imprimir only when Spanish is asked for by name.
	assert.match(plain, /<button onclick="print\(\)">PDF \/ Print<\/button>/);
	assert.doesNotMatch(plain, /setTimeout\(\(\)=>print\(\),400\)/);
	assert.match(await page("?lang=es"), /<button onclick="print\(\)">PDF \/ Imprimir<\/button>/);
	const printed = await page("?lang=en&print=1");
	assert.match(printed, /<h1>USER MANUAL<\/h1>/);
	assert.match(printed, /PDF \/ Print<\/button>/);
	assert.match(
		printed,
		/<script>addEventListener\('load',\(\)=>setTimeout\(\(\)=>print\(\),400\)\)<\/script><\/body><\/html>$/,
	);
	assert.equal(await page(".html?lang=en"), await page("?lang=en"));
});

test("Chromium prints the manual with no script error, and Ayuda shows it", {
	timeout: slowMs,
}, async () => {
	const browser = await launchChromium();
	try {
		for (const lang of ["es", "en"]) {
			const tab = await browser.newPage({
				viewport: { width: 1280, height: 720 },
			});
			const errors = watch(tab);
			await tab.goto(`${serving.url}manual?lang=${lang}`);
			await tab.waitForLoadState("networkidle");
			const pdf = await tab.pdf({
				preferCSSPageSize: true,
				printBackground: true,
			});
			writeFileSync(path.join(shots, `manual-${lang}.pdf`), pdf);
			assert.ok(pdf.length > 50000);
			assert.deepEqual(errors, []);
			await tab.close();
		}

		const window = await browser.newPage({
			viewport: { width: 1280, height: 720 },
		});
		const errors = watch(window);
		await window.goto(`${serving.url}#ayuda/manual`);
		const panel = window.locator(".manual-panel");
		await panel.locator("h2", { hasText: "Seguridad y juego limpio" }).waitFor();
		const contents = panel.locator(".manual-contents");
		assert.equal(await contents.locator(":scope > ol > li").count(), 13);
		await window.screenshot({ path: path.join(shots, "manual-panel-top-es.png") });
		// An entry of the contents scrolls the text and leaves the window where it is.
		await contents.getByRole("link", { name: "Guías de BIOS" }).click();
		await window.waitForFunction(() => {
			const top = document.getElementById("guias-de-bios")?.getBoundingClientRect().top;
			return top !== undefined && top >= 0 && top < 200;
		});
		assert.match(window.url(), /#ayuda\/manual$/);
		await window.screenshot({ path: path.join(shots, "manual-panel-es.png") });
		await window.getByRole("button", { name: "English", exact: true }).click();
		await panel.locator("h2", { hasText: "Safety and fair play" }).waitFor();
		await panel.getByRole("button", { name: "Save PDF to Downloads" }).waitFor();
		await window.screenshot({ path: path.join(shots, "manual-panel-en.png") });
		await panel.getByRole("link", { name: "Safety and fair play" }).click();
		await window.screenshot({ path: path.join(shots, "manual-panel-top-en.png") });
		assert.deepEqual(errors, []);
	} finally {
		await browser.close();
	}
});

test("the manual's PDF export goes through the PC's browser into Downloads", async () => {
	const token = await pc.token(serving.port);
	const exportManual = async (lang) =>
		(
			await pc.fetch(serving.port, "/api/manual/pdf", {
				method: "POST",
				headers: { "Content-Type": "application/json", "X-Token": token },
				body: JSON.stringify({ lang }),
			})
		).json();
	const done = await exportManual("en");
	assert.equal(done.ok, true, JSON.stringify(done));
	assert.equal(done.msg, "Manual saved to Downloads: VQControl_Manual_v2.3.107_EN.pdf");
	const users = path.join(pc.prefix, "drive_c/users");
	const written = readdirSync(users)
		.map((user) => path.join(users, user, "Downloads", "VQControl_Manual_v2.3.107_EN.pdf"))
		.find((file) => existsSync(file));
	assert.ok(written, "the manual's PDF is in the user's Downloads");
	assert.ok(statSync(written).size >= 2000);
	assert.match(
		readFileSync(path.join(edgeFolder(), "msedge.log"), "utf8"),
		/--virtual-time-budget=4000\t--print-to-pdf=.*VQControl_Manual_v2\.3\.107_EN\.pdf\thttp:\/\/127\.0\.0\.1:\d+\/manual\?lang=en\t/,
	);
	writeFileSync(path.join(edgeFolder(), "msedge.mode"), "small");
	assert.deepEqual(await exportManual("es"), {
		ok: false,
		fallback: true,
		msg: "Edge no pudo crear el PDF.",
	});
	rmSync(path.join(edgeFolder(), "msedge.mode"));
});

// A window of the app at `section`, with its errors watched and the tabs it opens collected.
async function appWindow(browser, section) {
	const window = await browser.newPage({ viewport: { width: 1280, height: 720 } });
	const errors = watch(window);
	const opened = [];
	window.context().on("page", (tab) => opened.push(tab));
	await window.goto(`${serving.url}#${section}`);
	return { window, errors, opened };
}

// The program's answer may come a minute after the click, when the browser no longer lets the page open
// a window: the printable page opens only while the click still counts, and is offered as a link after.
test("a failed PDF opens the printable page, or offers it when the browser would block it", {
	timeout: slowMs,
}, async () => {
	const browser = await launchChromium({ popupBlocking: true });
	try {
		const { window, errors, opened } = await appWindow(browser, "ayuda/manual");
		const panel = window.locator(".manual-panel");
		await panel.getByRole("button", { name: "Guardar PDF en Descargas" }).waitFor();

		// Edge fails, and the answer comes once the click no longer counts: seven seconds late.
		writeFileSync(path.join(edgeFolder(), "msedge.mode"), "small");
		await window.route("**/api/manual/pdf", async (route) => {
			await new Promise((resolve) => setTimeout(resolve, 7000));
			await route.continue();
		});
		for (const [lang, button, message, link] of [
			["es", "Guardar PDF en Descargas", "Edge no pudo crear el PDF.", "Abrir la versión imprimible"],
			["en", "Save PDF to Downloads", "Edge couldn't create the PDF.", "Open the printable version"],
		]) {
			if (lang === "en") await window.getByRole("button", { name: "English", exact: true }).click();
			await panel.getByRole("button", { name: button }).click();
			const offer = panel.locator(".pdf-offer");
			await offer.waitFor({ timeout: 30000 });
			assert.ok((await offer.innerText()).startsWith(message), await offer.innerText());
			assert.equal(opened.length, 0, "the page opened no window the browser would block");
			await window.screenshot({ path: path.join(shots, `manual-pdf-offer-${lang}.png`) });
			const offered = offer.getByRole("link", { name: link });
			assert.equal(await offered.getAttribute("href"), `/manual?lang=${lang}&print=1`);
			const [tab] = await Promise.all([window.context().waitForEvent("page"), offered.click()]);
			assert.equal(new URL(tab.url()).pathname + new URL(tab.url()).search, `/manual?lang=${lang}&print=1`);
			await tab.close();
			opened.splice(0);
			await offer.waitFor({ state: "detached" });
		}
		// The export goes on while the player looks elsewhere: back in the panel, it is still told, and
		// so is its outcome.
		await panel.getByRole("button", { name: "Save PDF to Downloads" }).click();
		await panel.getByText("Creating the PDF…").waitFor();
		await window.goto(`${serving.url}#ayuda/actualizaciones`);
		await panel.waitFor({ state: "detached" });
		await window.goto(`${serving.url}#ayuda/manual`);
		await panel.getByText("Creating the PDF…").waitFor();
		await panel.locator(".pdf-offer").waitFor({ timeout: 30000 });
		assert.ok((await panel.locator(".pdf-offer").innerText()).startsWith("Edge couldn't create the PDF."));
		const [back] = await Promise.all([window.context().waitForEvent("page"), panel.locator(".pdf-offer").getByRole("link").click()]);
		await back.close();
		opened.splice(0);
		await window.unroute("**/api/manual/pdf");
		rmSync(path.join(edgeFolder(), "msedge.mode"));

		// Without Edge the program answers at once, while the click still counts: the page opens.
		const save = panel.getByRole("button", { name: "Save PDF to Downloads" });
		renameSync(edgeFolder(), `${edgeFolder()}.away`);
		try {
			// Closed at once: the printable page opens the print dialog when it has loaded.
			const [tab] = await Promise.all([window.context().waitForEvent("page"), save.click()]);
			assert.equal(new URL(tab.url()).pathname + new URL(tab.url()).search, "/manual?lang=en&print=1");
			await tab.close();
		} finally {
			renameSync(`${edgeFolder()}.away`, edgeFolder());
		}
		await save.waitFor();
		assert.equal(await panel.locator(".pdf-offer").count(), 0);
		assert.deepEqual(errors, []);
	} finally {
		await browser.close();
		rmSync(path.join(edgeFolder(), "msedge.mode"), { force: true });
	}
});

// The report's failed export says the printable page opens: true when the answer came while the click
// still counted and the page opened, and left out when the page is offered as a link instead.
test("the report's failed PDF promises the printable page only when it opens it", {
	timeout: slowMs * 3,
}, async () => {
	const browser = await launchChromium({ popupBlocking: true });
	try {
		const { window, errors, opened } = await appWindow(browser, "ayuda/reporte");
		const panel = window.locator(".report-panel");
		writeFileSync(path.join(edgeFolder(), "msedge.mode"), "small");
		for (const [lang, button, reason, link, promise] of [
			[
				"es",
				"Guardar PDF en Descargas",
				"Edge no pudo crear el PDF.",
				"Abrir la versión imprimible",
				"Edge no pudo crear el PDF; se abrirá la versión imprimible.",
			],
			[
				"en",
				"Save PDF to Downloads",
				"Edge couldn't create the PDF.",
				"Open the printable version",
				"Edge couldn't create the PDF; opening printable view.",
			],
		]) {
			await window
				.getByRole("button", { name: lang === "en" ? "English" : "Español", exact: true })
				.click();
			const save = panel.getByRole("button", { name: button });
			await save.waitFor();

			// The program's own answer, handed over once the click no longer counts.
			let answer;
			await window.route("**/api/report/pdf", async (route) => {
				const response = await route.fetch({ timeout: slowMs });
				answer = await response.text();
				await new Promise((resolve) => setTimeout(resolve, 7000));
				await route.fulfill({ response });
			});
			await save.click();
			const offer = panel.locator(".pdf-offer");
			await offer.waitFor({ timeout: slowMs });
			assert.equal(JSON.parse(answer).msg, promise);
			assert.equal((await offer.innerText()).trim(), `${reason} ${link}`);
			assert.equal(opened.length, 0, "the page opened no window the browser would block");
			await window.screenshot({ path: path.join(shots, `report-pdf-offer-${lang}.png`) });
			await window.unroute("**/api/report/pdf");

			// The same answer at once: the page opens, and the whole sentence is true.
			await window.route("**/api/report/pdf", (route) =>
				route.fulfill({ status: 200, contentType: "application/json", body: answer }),
			);
			const [tab] = await Promise.all([window.context().waitForEvent("page"), save.click()]);
			assert.equal(
				new URL(tab.url()).pathname + new URL(tab.url()).search,
				`/report?lang=${lang}&print=1`,
			);
			await tab.close();
			opened.splice(0);
			await window.locator(".toast").filter({ hasText: promise }).waitFor();
			assert.equal(await offer.count(), 0);
			await window.unroute("**/api/report/pdf");
		}
		assert.deepEqual(errors, []);
	} finally {
		await browser.close();
		rmSync(path.join(edgeFolder(), "msedge.mode"), { force: true });
	}
});

// Each export holds a server worker while the browser prints, and the browser asks the same server for
// the page: eight at once once took every worker, and nothing answered until they timed out.
test("eight PDF exports at once leave the server answering", { timeout: 120000 }, async () => {
	const token = await pc.token(serving.port);
	const started = Date.now();
	const exports = Array.from({ length: 8 }, (_, i) =>
		pc
			.fetch(serving.port, "/api/manual/pdf", {
				method: "POST",
				headers: { "Content-Type": "application/json", "X-Token": token },
				body: JSON.stringify({ lang: i % 2 ? "en" : "es" }),
				signal: AbortSignal.timeout(100000),
			})
			.then((reply) => reply.json()),
	);
	for (let i = 0; i < 5; ++i) {
		const asked = Date.now();
		const version = await pc.fetch(serving.port, "/api/version", { signal: AbortSignal.timeout(10000) });
		assert.equal(version.status, 200);
		assert.ok(Date.now() - asked < 5000, `/api/version took ${Date.now() - asked} ms beside the exports`);
	}
	const replies = await Promise.all(exports);
	assert.ok(Date.now() - started < 60000, `the exports took ${Date.now() - started} ms`);
	const printed = replies.filter((reply) => reply.ok);
	const refused = replies.filter((reply) => !reply.ok);
	assert.ok(printed.length >= 1, JSON.stringify(replies));
	assert.ok(printed.length <= 2, JSON.stringify(replies));
	for (const reply of refused) {
		assert.equal(reply.fallback, true);
		assert.match(reply.msg, /^(Ya se están creando otros PDF; se abrirá la versión imprimible\.|Other PDFs are being created; opening printable view\.)$/);
	}
});

test("the report is filled from the PC in Spanish and English", {
	timeout: slowMs * 2,
}, async () => {
	const spanish = await page("");
	assert.match(spanish, /<html lang="es">/);
	for (const heading of ["<h2>1. ", "<h2>2. ", "<h2>3. ", "<h2>5. "])
		assert.ok(spanish.includes(heading), heading);
	assert.match(spanish, /1\.1 Procesador y Topología/);
	assert.doesNotMatch(spanish, /window\.print\(\),350/);
	const english = await page("?print=1&lang=EN");
	assert.match(english, /<html lang="en">/);
	assert.match(english, /Complete Parameter Audit by Domain/);
	assert.match(
		english,
		/window\.print\(\),350\)\);<\/script><\/div><\/body><\/html>$/,
	);
	// Reading the home data for the report used up no notice: Inicio still has the new driver's.
	assert.equal(
		JSON.parse(readFileSync(optimizeFile(), "utf8")).seen.driver,
		"576.88",
	);
	const home = await (await pc.fetch(serving.port, "/api/home")).json();
	assert.deepEqual(
		home.notices?.map((notice) => notice.title),
		["Driver de video nuevo (576.88 → 581.57)"],
		JSON.stringify(home),
	);
});

test("Chromium shows and prints the report with no script error", {
	timeout: slowMs * 2,
}, async () => {
	const browser = await launchChromium();
	try {
		for (const [width, height, lang] of [
			[1280, 720, "es"],
			[1920, 1080, "en"],
		]) {
			const tab = await browser.newPage({ viewport: { width, height } });
			const errors = watch(tab);
			await tab.goto(`${serving.url}report?lang=${lang}`, { timeout: slowMs });
			// Chromium cannot capture a picture much taller than 16,000 pixels, and the whole report is
			// longer than that: the picture shows its first part, the PDF below all of it.
			const tall = await tab.evaluate(() => document.documentElement.scrollHeight);
			await tab.screenshot({
				path: path.join(shots, `report-${lang}-${width}.png`),
				fullPage: true,
				clip: { x: 0, y: 0, width, height: Math.min(tall, 12000) },
			});
			assert.deepEqual(errors, []);
			const pdf = await tab.pdf({ format: "Letter", printBackground: true });
			writeFileSync(path.join(shots, `report-${lang}.pdf`), pdf);
			assert.ok(pdf.length > 20000);
			await tab.close();
		}
	} finally {
		await browser.close();
	}
});

const exportPdf = async (lang) => {
	const token = await pc.token(serving.port);
	const reply = await pc.fetch(serving.port, "/api/report/pdf", {
		method: "POST",
		headers: { "Content-Type": "application/json", "X-Token": token },
		body: JSON.stringify({ lang }),
		signal: AbortSignal.timeout(slowMs),
	});
	assert.equal(reply.status, 200);
	return reply.json();
};

test("the PDF export goes through the PC's browser into Downloads", {
	timeout: slowMs * 2,
}, async () => {
	const done = await exportPdf("en");
	assert.equal(done.ok, true, JSON.stringify(done));
	assert.match(
		done.file,
		/^VQControl_Technical_Report_[A-Za-z0-9_-]+_\d{4}-\d{2}-\d{2}_\d{4}\.pdf$/,
	);
	assert.equal(
		done.msg,
		`Technical PDF report saved to Downloads: ${done.file}`,
	);
	const users = path.join(pc.prefix, "drive_c/users");
	const written = readdirSync(users)
		.map((user) => path.join(users, user, "Downloads", done.file))
		.find((file) => existsSync(file));
	assert.ok(written, "the PDF is in the user's Downloads");
	assert.ok(statSync(written).size >= 2000);
	const log = path.join(edgeFolder(), "msedge.log");
	assert.match(
		readFileSync(log, "utf8"),
		/--headless=new\t.*--virtual-time-budget=5000\t--print-to-pdf=.*\thttp:\/\/127\.0\.0\.1:\d+\/report\?lang=en\t/,
	);

	writeFileSync(path.join(edgeFolder(), "msedge.mode"), "small");
	const truncated = await exportPdf("es");
	assert.deepEqual(truncated, {
		ok: false,
		fallback: true,
		msg: "Edge no pudo crear el PDF; se abrirá la versión imprimible.",
	});

	rmSync(edgeFolder(), { recursive: true, force: true });
	const missing = await exportPdf("es");
	assert.deepEqual(missing, {
		ok: false,
		fallback: true,
		msg: "No se encontró Microsoft Edge para generar el PDF directo; abriendo vista imprimible.",
	});
});
