#!/usr/bin/env bash
# The browser build's tests: builds build-web/ (scripts/web.sh --no-serve), checks its
# pictures and fonts (platform/web/tools/check_*.py), installs the pinned test drivers
# (playwright-core and selenium-webdriver, from package-lock.json; neither downloads a
# browser or a driver: the tests drive Debian's chromium, and Debian's WebKitGTK through
# its WebKitWebDriver) and runs the tests with Node's test runner under xvfb-run (WebKit's
# MiniBrowser needs an X display). The tests serve build-web/ on 127.0.0.1 only. The shape
# tests need build/pomrin2 (the desktop build) for the headless shot they compare with.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../../.."
bash scripts/web.sh --no-serve
# The browser's pictures against their PNGs, and every drawn character in the fonts (the
# desktop's and the cut ones); Debian's Python has fontTools.
python3 platform/web/tools/check_pictures.py build-web
/usr/bin/python3 platform/web/tools/check_fonts.py . build-web
cd "$here"
if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/selenium-webdriver ] ||
  [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
# Selenium never looks for a driver of its own: the tests name WebKitWebDriver's server.
export SE_OFFLINE=true
xvfb-run -a -s "-screen 0 1280x1024x24" node --test --test-concurrency=1 tests/
