#!/usr/bin/env bash
# Installs the Debian packages Vellumine needs to build, test and run, skipping those already
# present. Used by both `make run` and `make test`.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libsqlcipher-dev libargon2-dev libssl-dev libqrencode-dev
  qtkeychain-qt6-dev
  # other programs' diaries brought in: their zip and tar exports, RedNotebook's YAML months
  libarchive-dev libyaml-cpp-dev
  libgtest-dev libbenchmark-dev
  # the start-up benchmark watches the X server for the window's map
  libxcb1-dev
  # run: Chinese standard buttons, the fonts entries and settings name, more picture formats
  qt6-translations-l10n fonts-noto-cjk fonts-arphic-ukai fonts-urw-base35 fonts-dejavu-core
  qt6-image-formats-plugins
  # run: Qt Keychain loads libsecret itself to reach the desktop's Secret Service
  libsecret-1-0
  # the formatting check of the tests
  clang-format
  # the fuzz targets: clang and its libFuzzer runtime
  clang libclang-rt-dev
  # the secret store's test: a private session bus with gnome-keyring's Secret Service on it
  dbus-daemon gnome-keyring
  # make package: CPack finds the package's library dependencies with dpkg-shlibdeps
  dpkg-dev file
  # the package's test: the validators of AppStream data, menu entries, manual pages and packages
  appstream desktop-file-utils man-db lintian
  # a virtual display to run and look at the program where there is no screen
  xvfb xauth imagemagick xdotool openbox x11-xserver-utils
  # run on a Wayland desktop, and a headless compositor to look at the program there
  qt6-wayland weston
  # make bench-report: medians from the benchmarks' JSON, peak memory of a whole process
  jq time
  # the book export's tests read the PDF it writes (its text, pictures and pages) and parse the
  # web pages of its HTML form
  poppler-utils python3
  # typing Chinese, and the end-to-end test that types pinyin through a real input method
  fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root (or install sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
