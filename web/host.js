// The C++ side of the page's web host (engine/platform/WebHost.cpp); the
// host itself is Module.mendoraHost, set up by page.js.
mergeInto(LibraryManager.library, {
  mendora_web_host_has: function (method) {
    var host = Module.mendoraHost;
    return host && typeof host[UTF8ToString(method)] === 'function' ? 1 : 0;
  },
  mendora_web_host_call__deps: ['$stringToNewUTF8'],
  // The answer as a new C string the caller frees, or null when the method
  // is missing or threw.
  mendora_web_host_call: function (method, args, count) {
    var name = UTF8ToString(method);
    var host = Module.mendoraHost;
    if (!host || typeof host[name] !== 'function') return 0;
    var values = [];
    for (var i = 0; i < count; i++) values.push(UTF8ToString(HEAP32[(args >> 2) + i]));
    var answer;
    try {
      answer = host[name].apply(host, values);
    } catch (e) {
      console.error('mendora: web host ' + name + ' threw', e);
      return 0;
    }
    if (answer === true || answer === false) answer = answer ? 'true' : 'false';
    else if (answer === undefined || answer === null) answer = '';
    return stringToNewUTF8(String(answer));
  },
  // SDL 2.26 calls these two from its JavaScript, and this emscripten does
  // not add them by itself: they come along with this always-linked function.
  mendora_web_exited__deps: ['$autoResumeAudioContext', '$dynCall'],
  // The program's run ended with this exit code.
  mendora_web_exited: function (code) {
    if (Module.onMendoraExit) Module.onMendoraExit(code);
  },
  mendora_web_data_changed: function () {
    if (Module.mendoraDataChanged) Module.mendoraDataChanged();
  },
});
