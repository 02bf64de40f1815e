// Sets the gains stored by the gain mute back to 1. It restores no destination.
try {
  if (window._gainNode_) {
    window._gainNode_.forEach(function (record) {
      record.gain.gain.value = 1;
    });
  }
} catch (error) {
  console.log("Unmute error", error);
}
