// The configurator's hosting page: starts the application on the canvas, shows the download of
// its data, answers its request for the page's address attributes, closes the loading screen
// once it runs and offers it the page functions it calls.
//
// A dealer's page may set, before this script: window.KORVAN_SERVER (the configurator server's
// address; default: this page's own origin), window.KORVAN_ATTRIBUTES_TIMEOUT_MS, and its own
// window.OpenMagento(itemList).
"use strict";

(function () {
  const server = (window.KORVAN_SERVER || window.location.origin + "/").replace(/\/?$/, "/");
  const status = document.getElementById("load-status");
  const progress = document.getElementById("load-progress");
  const loadScreen = document.getElementById("load-screen");
  const canvas = document.getElementById("canvas");
  // The id the application is told the page gave up on, as a signed 8-bit number.
  const attributesRequestId = "1";

  function call(name, text) {
    Module.ccall(name, null, ["string"], [text]);
  }

  window.Module = {
    canvas: canvas,
    preRun: [
      function () {
        // The deployment's server addresses follow the page; the settings file packed with the
        // application names the local developer server.
        Module.ENV.KORVAN_SERVER_BASE_ADDRESS = server;
        Module.ENV.KORVAN_RETAILER_API_ADDRESS = server;
        Module.ENV.KORVAN_DYNAMIC_VARIABLE_ADDRESS = server + "app/getDynamicVariables.aspx";
        Module.ENV.KORVAN_TEST_DEPLOYMENT_ADDRESS = server + "tool_test/";
      },
    ],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) progress.value = Number(m[1]) / Number(m[2]);
      if (text) status.textContent = text.replace(/\(.*\)/, "").trim() || "Loading";
    },
    onAbort: function (what) {
      status.textContent = "The configurator could not start: " + what;
      status.classList.add("failed");
    },
  };

  // The application waits for the page's address attributes ("id" and "dealer" among them)
  // as one "&"-separated text; without any, the page gives up at once. The answer is given
  // before the application's first frame, whose start-up screens read the dealer.
  window.KorvanRequestAttributes = function () {
    const attributes = window.location.search.replace(/^\?/, "");
    if (attributes) call("KorvanGetAttributes", attributes);
    else call("KorvanGetAttributesTimeout", attributesRequestId);
  };

  window.KorvanCloseLoadScreen = function () {
    loadScreen.classList.add("closed");
    document.body.setAttribute("data-running", "true");
    canvas.focus();
  };

  // The order handed to the dealer's web shop, as an item list; a dealer's page replaces it.
  if (typeof window.OpenMagento !== "function") {
    window.OpenMagento = function (itemList) {
      console.log("OpenMagento: " + itemList);
      window.dispatchEvent(new CustomEvent("korvan-order", { detail: itemList }));
    };
  }
})();
