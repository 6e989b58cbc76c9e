// A failed export's reply ends by saying the printable page opens. When the browser would block the
// window, the panel offers the page as a link instead, so the sentence keeps only why the PDF was not
// made ("Edge no pudo crear el PDF."), and the link beside it says what the player can do.
const opensPrintablePage =
  /\s*;\s*(?:se abrirá la versión imprimible|abriendo vista imprimible|opening printable view)\s*\.?\s*$/i;

export function withoutOpeningPromise(msg: string): string {
  const reason = msg.replace(opensPrintablePage, "");
  return reason === msg ? msg : `${reason}.`;
}
