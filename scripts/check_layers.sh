#!/usr/bin/env bash
# Checks that includes point down: every quoted include of a file under src/ names a folder that the
# file's folder may include, as scripts/layers.txt says. Prints each offending file:line with its
# include and fails. A folder without a row fails too: a new folder must say where it stands.
# Usage: scripts/check_layers.sh [source folder] [table]   (defaults: src/ and scripts/layers.txt)
set -euo pipefail
kz_root="$(cd "$(dirname "$0")/.." && pwd)"
src="${1:-$kz_root/src}"
table="${2:-$kz_root/scripts/layers.txt}"
[[ -d "$src" ]] || { echo "check_layers: no source folder $src" >&2; exit 2; }
[[ -f "$table" ]] || { echo "check_layers: no table $table" >&2; exit 2; }
src="$(cd "$src" && pwd)"

# The file list goes to awk on stdin, so that no argument list grows with the tree.
find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort |
awk -v src="$src/" -v shown="$(basename "$src")/" -v table="$table" '
    # The longest known folder that starts a path ("net/handlers/x.h" is net/handlers when that
    # folder is known, else net); a path without a known folder is named by its first component.
    function folder_of(path,    best, name) {
        best = ""
        for (name in known)
            if (index(path, name "/") == 1 && length(name) > length(best)) best = name
        if (best == "") { best = path; sub(/\/.*/, "", best) }
        return best
    }
    BEGIN {
        # The table: "folder: allowed folders" rows, "floors: ..." naming every folder, # comments.
        while ((getline line < table) > 0) {
            sub(/#.*/, "", line)
            if (line !~ /:/) continue
            key = line; sub(/:.*/, "", key); gsub(/[ \t]/, "", key)
            rest = line; sub(/^[^:]*:/, "", rest)
            n = split(rest, names, /[ \t]+/)
            for (i = 1; i <= n; i++) if (names[i] != "") known[names[i]] = 1
            if (key == "floors") continue
            rows[key] = 1; known[key] = 1
            for (i = 1; i <= n; i++) if (names[i] != "") allowed[key, names[i]] = 1
        }
        close(table)
        bad = 0
        while ((getline file) > 0) {
            rel = substr(file, length(src) + 1)
            if (rel !~ /\//) continue            # the program entry sits above every floor
            from = folder_of(rel)
            if (!(from in rows)) {
                if (!(from in unplaced)) {
                    printf "%s%s/: folder %s has no row in %s\n", shown, from, from, table
                    unplaced[from] = 1
                }
                bad = 1
                continue
            }
            lineno = 0
            while ((getline text < file) > 0) {
                lineno++
                if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
                inc = text; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
                # An include without a folder is the including file'\''s own folder.
                to = inc ~ /\// ? folder_of(inc) : from
                if (!((from, to) in allowed)) {
                    printf "%s%s:%d: #include \"%s\": %s may not include %s\n", shown, rel, lineno, inc, from, to
                    bad = 1
                }
            }
            close(file)
        }
        exit bad
    }'
