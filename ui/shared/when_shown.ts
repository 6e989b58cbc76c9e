// A hidden window asks the program nothing: a request due while it is hidden waits until it is shown.

// Runs `ask` now when the window is shown, else once it is shown again. Gives back the cancel.
export function whenShown(ask: () => void): () => void {
  if (!document.hidden) {
    ask();
    return () => {};
  }
  const onChange = () => {
    if (document.hidden) return;
    document.removeEventListener("visibilitychange", onChange);
    ask();
  };
  document.addEventListener("visibilitychange", onChange);
  return () => document.removeEventListener("visibilitychange", onChange);
}
