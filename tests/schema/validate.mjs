// node validate.mjs SCHEMA FILE...: one line per file, "FILE<TAB>valid" or
// "FILE<TAB>invalid<TAB>where: why" (a file that is not JSON is invalid too). Exit status 2 when
// the schema itself does not compile.
import { readFileSync } from "node:fs";
import Ajv2020 from "ajv/dist/2020.js";

const [schemaFile, ...files] = process.argv.slice(2);
const ajv = new Ajv2020({ allErrors: false, strict: true });
let validate;
try {
  validate = ajv.compile(JSON.parse(readFileSync(schemaFile, "utf8")));
} catch (e) {
  console.error(`${schemaFile}: ${e.message}`);
  process.exit(2);
}
for (const file of files) {
  let data;
  try {
    data = JSON.parse(readFileSync(file, "utf8"));
  } catch (e) {
    console.log(`${file}\tinvalid\t${e.message}`);
    continue;
  }
  if (validate(data)) {
    console.log(`${file}\tvalid`);
  } else {
    const first = validate.errors[0];
    console.log(`${file}\tinvalid\t${first.instancePath || "/"}: ${first.message}`);
  }
}
