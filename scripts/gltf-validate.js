// Runs the Khronos glTF validator on each .gltf or .glb named after the validator's folder
// (node gltf-validate.js DIR FILE...) and prints one line of JSON per file: the counts of
// errors and warnings and every message. External files (a .gltf's .bin) are read from the
// file's folder. Exits with 2 when the validator cannot be loaded or run.
'use strict';
const fs = require('fs');
const path = require('path');

let validator;
try {
  validator = require(path.join(process.argv[2], 'node_modules', 'gltf-validator'));
} catch (e) {
  console.error('gltf-validate.js: the validator is not installed in ' + process.argv[2] + ': ' + e);
  process.exit(2);
}

async function validate(file) {
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    maxIssues: 0,
    externalResourceFunction: (uri) =>
      fs.promises.readFile(path.join(path.dirname(file), decodeURIComponent(uri)))
        .then((data) => new Uint8Array(data)),
  });
  return {
    file: file,
    errors: report.issues.numErrors,
    warnings: report.issues.numWarnings,
    messages: report.issues.messages.map((m) => m.code + ' ' + m.pointer + ': ' + m.message),
  };
}

(async () => {
  for (const file of process.argv.slice(3))
    console.log(JSON.stringify(await validate(file)));
})().catch((e) => {
  console.error('gltf-validate.js: ' + e);
  process.exit(2);
});
