#!/usr/bin/env bash
# The Windows installer under wine: a silent install for the current user
# (no administrator rights needed) into a temporary folder; the installed
# program's --version and its conversion of the installed example, which must
# give the expected bytes; the uninstall entry with the program's icon and
# size (and, with the window, the Start-menu entry starting in the documents
# folder, and the .cvt file type); then a silent uninstall, after which no
# file, folder, entry or key of the install is left.
# With the window, a second install for all users into Program Files, and a
# newcomer's first run there (FIRST_RUN_HELPER, see tests/windows): started
# in the documents folder, File > Open... of the installed examples\sample.cvt
# and Run write their files in the user's copy of the examples, and nothing is
# written under Program Files.
# Usage: check_installer.sh WINE_RUN WINEPREFIX INSTALLER VERSION EXAMPLES [WINDOW FIRST_RUN_HELPER]
set -euo pipefail
run=$1 prefix=$2 installer=$3 version=$4 examples=$5 window=${6:-} first_run=${7:-}
fail() { echo "installer test: $*" >&2; exit 1; }
[ -f "$installer" ] || fail "no installer at $installer (make windows builds it)"

name=icd-install-$$
install_root=$prefix/drive_c/$name
dir=$install_root/icdconvert
work=$(mktemp -d)
all="" documents_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
old_documents=""
# An install for all users that a failure left is taken away too, and the
# user's documents folder is put back.
cleanup() {
  rm -rf "$work" "$install_root" "$install_root-documents"
  if [ -n "$all" ] && [ -f "$all/Uninstall.exe" ]; then "$run" "$all/Uninstall.exe" /S /AllUsers >/dev/null 2>&1 || true; fi
  if [ -n "$old_documents" ]; then
    "$run" reg add "$documents_key" /v Personal /t REG_EXPAND_SZ /d "$old_documents" /f >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\icdconvert'
start_menu() { find "$prefix/drive_c/users" -path '*Start Menu/Programs/ICD-O-2 to ICD-O-3 File Conversion.lnk' 2>/dev/null; }
has_key() { "$run" reg query "$1" >/dev/null 2>&1; }

"$run" "$installer" /S /CurrentUser "/D=C:\\$name\\icdconvert" || fail "the installer failed"
for file in icdconvert.exe Uninstall.exe README.md LICENSE examples/sample.txt examples/sample.cvt \
            examples/naaccr/naaccr-v18-incidence.cvt; do
  [ -f "$dir/$file" ] || fail "not installed: $file"
done
[ ! -e "$dir/examples/expected" ] || fail "the test fixtures were installed"

shown=$("$run" "$dir/icdconvert.exe" --version | tr -d '\r')
[ "$shown" = "icdconvert $version" ] || fail "--version says '$shown'"
"$run" "$dir/icdconvert.exe" convert --input "$dir/examples/sample.txt" --output "$work/out.txt" \
  --report "$work/report.txt" --in-length 60 --out-length 60 --site-col 11 --hist-col 21 --beh-col 25 \
  --icdo3-hist-col 31 --icdo3-beh-col 35 --flags-col 41 --conversion-col 46 >/dev/null ||
  fail "the installed program could not convert the example"
cmp "$work/out.txt" "$examples/expected/sample-converted.txt" || fail "converted records differ"
cmp "$work/report.txt" "$examples/expected/sample-report.txt" || fail "report differs"

has_key "$uninstall_key" || fail "no uninstall entry"
value() { "$run" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name {print $3}'; }
[ "$(value DisplayIcon)" = "C:\\$name\\icdconvert\\icdconvert.exe,0" ] || fail "DisplayIcon is '$(value DisplayIcon)'"
size=$(value EstimatedSize)
[ -n "$size" ] && [ $((size)) -gt 0 ] || fail "EstimatedSize is '$size'"
if [ -n "$window" ]; then
  [ -f "$dir/icdconvert-window.exe" ] || fail "the window program was not installed"
  [ -n "$(start_menu)" ] || fail "no Start-menu entry"
  # The entry keeps the folder it starts in as UTF-16 text.
  strings -el "$(start_menu)" | grep -qi 'documents' ||
    fail "the Start-menu entry does not start in the documents folder: $(strings -el "$(start_menu)" | tr '\n' ' ')"
  has_key 'HKCU\Software\Classes\.cvt' || fail "no .cvt file type"
fi

# The uninstaller copies itself away and runs from there: wait until it is done.
"$run" "$dir/Uninstall.exe" /S /CurrentUser || fail "the uninstaller failed"
for _ in $(seq 1 240); do
  [ -e "$dir" ] || break
  sleep 0.5
done
[ ! -e "$dir" ] || fail "left behind: $(cd "$dir" && find . | tr '\n' ' ')"
has_key "$uninstall_key" && fail "the uninstall entry is left"
[ -z "$(start_menu)" ] || fail "the Start-menu entry is left"
has_key 'HKCU\Software\Classes\icdconvert.settings' && fail "the .cvt file type is left"
if [ -n "$window" ] && [ -n "$first_run" ]; then
  all="$prefix/drive_c/Program Files/icdconvert"
  "$run" "$installer" /S /AllUsers || fail "the installer failed for all users"
  [ -f "$all/icdconvert-window.exe" ] || fail "not installed for all users into $all"
  installed_files=$(cd "$all" && find . | sort)
  cp "$first_run" "$all/first_run_helper.exe"
  documents=$prefix/drive_c/users/Public/Documents
  mkdir -p "$documents"
  # The user's documents folder is one of the test's own while it runs (wine
  # makes it a link to the home folder).
  old_documents=$("$run" reg query "$documents_key" /v Personal 2>/dev/null | tr -d '\r' |
                  sed -n 's/^ *Personal *REG_EXPAND_SZ *//p')
  [ -n "$old_documents" ] || old_documents='%USERPROFILE%\Documents'
  mkdir -p "$install_root-documents"
  "$run" reg add "$documents_key" /v Personal /t REG_EXPAND_SZ /d "C:\\$name-documents" /f >/dev/null 2>&1 ||
    fail "the documents folder could not be set"
  user_copy=$(cd "$documents" && "$run" "$all/first_run_helper.exe" 'C:\Program Files\icdconvert' | tr -d '\r') ||
    { rm -f "$all/first_run_helper.exe"; fail "the first run from the Start menu failed"; }
  rm -f "$all/first_run_helper.exe"
  [ "$(cd "$all" && find . | sort)" = "$installed_files" ] ||
    fail "written under Program Files: $(diff <(echo "$installed_files") <(cd "$all" && find . | sort) | tr '\n' ' ')"
  copy_dir=$("$run" winepath -u "$user_copy" 2>/dev/null | tr -d '\r')
  cmp "$copy_dir/sample-report.txt" "$examples/expected/sample-report.txt" ||
    fail "the first run's report in $user_copy differs"
  [ "$(realpath "$copy_dir")" = "$(realpath "$install_root-documents")/icdconvert examples" ] ||
    fail "the examples were copied to $copy_dir, not into the user's documents folder"
  "$run" "$all/Uninstall.exe" /S /AllUsers || fail "the uninstaller failed for all users"
  for _ in $(seq 1 240); do
    [ -e "$all" ] || break
    sleep 0.5
  done
  [ ! -e "$all" ] || fail "left behind for all users: $(cd "$all" && find . | tr '\n' ' ')"
fi
echo "installer test: installed, converted, uninstalled without a trace"
