// Gives each audio context held by a window property a silent gain node, on the first run in a page;
// later runs only set the stored gains back to 0 and cover no new context.
// Kept non-strict: destination is read-only, and assigning it must not throw.
try {
  if (!window._gainNode_) {
    window._gainNode_ = [];
    for (const key in window) {
      const ctx = window[key];
      if (ctx instanceof (window.AudioContext || window.webkitAudioContext)) {
        const gain = ctx.createGain();
        gain.gain.value = 0;
        gain.connect(ctx.destination);
        ctx._originalDestination_ = ctx.destination;
        ctx.destination = gain;
        window._gainNode_.push({ ctx: ctx, gain: gain });
      }
    }
  } else {
    window._gainNode_.forEach(function (record) {
      record.gain.gain.value = 0;
    });
  }
} catch (error) {
  console.log("Mute error", error);
}
