// The built page served on 127.0.0.1 by Python's server on a free port, as scripts/play.sh --web does.
"use strict";
const { spawn } = require("node:child_process");

// Resolves to the server and the page's address once the server says its port.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir],
      { stdio: ["ignore", "pipe", "pipe"] });
    let said = "";
    const heard = (chunk) => {
      said += chunk;
      const m = /port (\d+)/.exec(said);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/quillora.html` });
    };
    server.stdout.on("data", heard);
    server.stderr.on("data", heard);
    server.on("exit", (code) => reject(new Error(`the web server ended (${code}): ${said}`)));
  });
}

module.exports = { serve };
