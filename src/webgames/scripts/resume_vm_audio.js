// Resumes the audio context of the page's virtual machine, when the page exposes one.
if (window.vm && window.vm.runtime && window.vm.runtime.audioEngine) {
  window.vm.runtime.audioEngine.audioContext.resume();
}
