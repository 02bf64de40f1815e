// Restarts the page's media elements and sends the play command to every embedded frame.
// It resumes no audio context.
document.querySelectorAll("video, audio").forEach(function (media) {
  media.play();
});
document.querySelectorAll("iframe").forEach(function (frame) {
  try {
    frame.contentWindow.postMessage('{"event":"command","func":"playVideo","args":""}', "*");
  } catch (error) {
    console.log("iframe resume failed:", error);
  }
});
