#!/usr/bin/env bash
# Installs what is needed, builds the release build and runs Tessaray on its built-in default
# (the simulated card, the test signal). Without a display it runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

./scripts/build-program.sh

# The program keeps its folders (logs, dump, projects ...) below its working folder.
mkdir -p run
cd run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting Tessaray under Xvfb (xvfb-run); its screen is ${TSY_XVFB_SCREEN:=1280x800x24}."
  exec xvfb-run -a -s "-screen 0 ${TSY_XVFB_SCREEN}" ../build/release/tessaray "$@"
fi
exec ../build/release/tessaray "$@"
