// Pauses the page's media elements and suspends the running audio contexts held by window properties.
// Declarations stay block-scoped: top-level ones would become window properties or break a second run.
try {
  document.querySelectorAll("audio, video").forEach(function (media) {
    media.pause();
  });
  if (typeof window.__audioContextsPaused === "undefined") {
    window.__audioContextsPaused = [];
  }
  const contextType = window.AudioContext || window.webkitAudioContext;
  const contexts = [];
  for (const key in window) {
    const value = window[key];
    if (value instanceof contextType) {
      contexts.push(value);
    }
  }
  contexts.forEach(function (context) {
    if (context.state === "running") {
      context.suspend();
      window.__audioContextsPaused.push(context);
      console.log("AudioContext suspended");
    }
  });
} catch (error) {
  console.log("Pause error:", error);
}
