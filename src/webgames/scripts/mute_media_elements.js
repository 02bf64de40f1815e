// Pauses and mutes every video element, then every audio element.
document.querySelectorAll("video").forEach(function (media) {
  media.pause();
  media.muted = true;
});
document.querySelectorAll("audio").forEach(function (media) {
  media.pause();
  media.muted = true;
});
