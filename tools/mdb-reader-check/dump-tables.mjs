// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the user tables of a Jet file as JSON, read with mdb-reader, so tests can compare
// what another reader sees with what was written.
//   node dump-tables.mjs FILE [TABLE...]     (all user tables when none is named)
// Output: {"tables":[{"name":..., "columns":[{"name","type","size"}], "rows":[[...], ...]}]}
// Numbers that JSON cannot hold, or would lose the sign of, are written as the strings "NaN",
// "Infinity", "-Infinity" and "-0".
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

function plain(value) {
  if (typeof value === "number" && !Number.isFinite(value)) {
    return Number.isNaN(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
  }
  if (Object.is(value, -0)) return "-0";
  if (value instanceof Date) return value.toISOString();
  if (Buffer.isBuffer(value)) return value.toString("base64");
  if (typeof value === "bigint") return value.toString();
  return value;
}

const path = process.argv[2];
const only = process.argv.slice(3);
if (!path) {
  process.stderr.write("usage: node dump-tables.mjs FILE [TABLE...]\n");
  process.exit(2);
}
try {
  const reader = new MDBReader(readFileSync(path));
  const names = reader.getTableNames().filter((name) => only.length === 0 || only.includes(name));
  const tables = names.map((name) => {
    const table = reader.getTable(name);
    const columns = table.getColumns();
    const rows = table.getData().map((row) => columns.map((c) => plain(row[c.name])));
    return {
      name,
      columns: columns.map((c) => ({ name: c.name, type: c.type, size: c.size })),
      rowCount: table.rowCount,
      rows,
    };
  });
  // Escaped, since some JSON parsers drop a byte-order mark even inside a string.
  process.stdout.write(JSON.stringify({ tables }).replace(/\ufeff/g, "\\ufeff") + "\n");
} catch (error) {
  process.stderr.write(`mdb-reader: ${error.message}\n`);
  process.exit(1);
}
