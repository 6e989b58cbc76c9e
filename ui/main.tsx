import { render } from "preact";
import { reportPageError } from "./shared/api";
import { lang } from "./shared/lang";
import "./shared/styles.css";
import { App } from "./frame/App";

window.addEventListener("error", (event) => reportPageError("error", event.error ?? event.message));
window.addEventListener("unhandledrejection", (event) => reportPageError("promesa", event.reason));
document.documentElement.lang = lang.value;

const root = document.getElementById("app");
if (root) render(<App />, root);
