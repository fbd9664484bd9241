#!/usr/bin/env bash
# The browser build's tests: builds build-web/ (scripts/web.sh --no-serve), checks its
# pictures and fonts (platform/web/tools/check_*.py), installs the
# pinned test driver (playwright-core, from package-lock.json; it never downloads a
# browser: the tests drive Debian's chromium) and runs the tests with Node's test runner.
# The tests serve build-web/ on 127.0.0.1 only. The shape tests need build/pomrin2
# (the desktop build) for the headless shot they compare with.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../../.."
bash scripts/web.sh --no-serve
# The browser's pictures against their PNGs, and every drawn character in the fonts (the
# desktop's and the cut ones); Debian's Python has fontTools.
python3 platform/web/tools/check_pictures.py build-web
/usr/bin/python3 platform/web/tools/check_fonts.py . build-web
cd "$here"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
node --test --test-concurrency=1 tests/
