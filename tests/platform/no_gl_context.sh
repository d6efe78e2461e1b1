#!/usr/bin/env bash
# Under a tight memory limit no OpenGL 3.3 context can be made: the GL driver
# fails with an X error, whose default handler used to end the program with
# only Mesa's and Xlib's text. The program must say so in its own words and
# end with status 1.
# Usage: no_gl_context.sh PROGRAM (from the folder that holds 3dModels)
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
for limit_mib in 64 160; do
  status=0
  err=$(timeout 60 prlimit --as=$((limit_mib * 1024 * 1024)) "./$1" 2>&1 >/dev/null) || status=$?
  if [ "$status" -ne 1 ] || ! grep -q "^zorvane: no OpenGL 3.3 core context: " <<<"$err"; then
    echo "FAIL with $limit_mib MiB: status $status, output:" >&2
    echo "$err" >&2
    exit 1
  fi
  echo "$limit_mib MiB: $(grep "^zorvane: no OpenGL" <<<"$err")"
done
