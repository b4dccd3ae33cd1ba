#!/bin/sh
# Lists a test program's cases as the build does, through the program's emulator, with
# an empty home folder of its own, and fails when anything was written into that home.
#   listing_leaves_home.sh "EMULATOR;ITS;ARGUMENTS" PROGRAM   (the emulator as CMake lists it)
set -eu
program=$2
old_ifs=$IFS
IFS=';'
# Word splitting at ";" alone turns CMake's list into the emulator's arguments.
# shellcheck disable=SC2086
set -- $1
IFS=$old_ifs
home=$(mktemp -d --tmpdir corvane-listing-home.XXXXXX)
trap 'rm -rf "$home"' EXIT
env -u XDG_DOCUMENTS_DIR HOME="$home" "$@" "$program" --gtest_list_tests >/dev/null
left=$(cd "$home" && find . -mindepth 1)
if [ -n "$left" ]; then
  echo "listing the cases wrote into the home folder:" >&2
  echo "$left" >&2
  exit 1
fi
