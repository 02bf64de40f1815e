// Pauses and mutes the page's media for the page's life: media elements, play(), running audio
// contexts held by window properties, and every audio context the page builds afterwards.
(function () {
  try {
    document.querySelectorAll("audio, video").forEach(function (media) {
      media.pause();
      media.volume = 0;
      media.muted = true;
    });

    var style = document.createElement("style");
    style.textContent = "audio, video { volume: 0 !important; mute: true !important; }";
    document.head.appendChild(style);

    HTMLMediaElement.prototype.play = function () {
      this.volume = 0;
      this.muted = true;
      return Promise.resolve();
    };

    if (typeof window.__audioContextsPaused === "undefined") {
      window.__audioContextsPaused = [];
    }
    for (var key in window) {
      // A property that cannot be read or tested must not stop the walk.
      try {
        var value = window[key];
        if (value instanceof (window.AudioContext || window.webkitAudioContext) && value.state === "running") {
          value.suspend();
          window.__audioContextsPaused.push(value);
        }
      } catch (ignored) {}
    }

    if (!window.__audioContextPatched) {
      var NativeContext = window.AudioContext || window.webkitAudioContext;
      if (NativeContext) {
        var SuspendedContext = function () {
          var context = new NativeContext(...arguments);
          context.suspend();
          window.__audioContextsPaused.push(context);
          return context;
        };
        window.AudioContext = SuspendedContext;
        window.webkitAudioContext = SuspendedContext;
        window.__audioContextPatched = true;
      }
    }

    console.log("✅ WebView audio paused and muted");
  } catch (error) {
    console.warn("❌ WebView audio pause/mute error:", error);
  }
})();
