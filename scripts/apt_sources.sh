# Reads the machine's own apt sources (sourced by setup.sh and bench.sh), so that entries the
# scripts add point at the archive the machine already uses.
#
#   QV_APT_DIR  apt's configuration directory (default /etc/apt): sources.list and
#               sources.list.d/*.list (one-line entries), sources.list.d/*.sources (deb822)

QV_APT_DIR=${QV_APT_DIR:-/etc/apt}

# The source files in the order apt reads them: sources.list, then sources.list.d by name.
qv_apt_source_files() {
  local f
  [ -f "$QV_APT_DIR/sources.list" ] && echo "$QV_APT_DIR/sources.list"
  for f in "$QV_APT_DIR"/sources.list.d/*; do
    case "$f" in *.list | *.sources) [ -f "$f" ] && echo "$f" ;; esac
  done
  return 0
}

# Prints the archive address (first URI) of the first enabled binary ("deb") entry that serves
# exactly the suite $1 (e.g. "bookworm": not "bookworm-security"). Fails when none does.
qv_apt_archive_uri() {
  local suite=$1 f uri
  while IFS= read -r f; do
    case "$f" in
      *.sources) uri=$(qv_apt_uri_deb822 "$suite" < "$f") ;;
      *) uri=$(qv_apt_uri_one_line "$suite" < "$f") ;;
    esac
    if [ -n "$uri" ]; then
      echo "${uri%/}"
      return 0
    fi
  done < <(qv_apt_source_files)
  return 1
}

# One-line entries: deb [options] URI SUITE COMPONENT...
qv_apt_uri_one_line() {
  awk -v suite="$1" '
    {
      line = $0
      sub(/^[ \t]+/, "", line)
      if (line !~ /^deb[ \t]/) next
      sub(/[ \t]#.*$/, "", line)
      sub(/^deb[ \t]+/, "", line)
      if (line ~ /^\[/) { if (!sub(/^\[[^]]*\][ \t]*/, "", line)) next }
      n = split(line, w, /[ \t]+/)
      if (n >= 2 && w[2] == suite) { print w[1]; exit }
    }'
}

# deb822 stanzas, separated by blank lines; a field may continue on indented lines.
qv_apt_uri_deb822() {
  awk -v suite="$1" '
    function reset() { is_deb = 0; has_suite = 0; enabled = 1; uri = ""; field = "" }
    function take(name, value,    n, w, i) {
      n = split(value, w, /[ \t]+/)
      for (i = 1; i <= n; i++) {
        if (w[i] == "") continue
        if (name == "types" && w[i] == "deb") is_deb = 1
        else if (name == "suites" && w[i] == suite) has_suite = 1
        else if (name == "uris" && uri == "") uri = w[i]
        else if (name == "enabled" && tolower(w[i]) == "no") enabled = 0
      }
    }
    function stanza_end() {
      if (!found && is_deb && has_suite && enabled && uri != "") { print uri; found = 1 }
      reset()
    }
    BEGIN { reset() }
    found { exit }
    /^#/ { next }
    /^[ \t]*$/ { stanza_end(); next }
    /^[ \t]/ { take(field, $0); next }
    {
      i = index($0, ":")
      if (i == 0) { field = ""; next }
      field = tolower(substr($0, 1, i - 1))
      sub(/[ \t]+$/, "", field)
      take(field, substr($0, i + 1))
    }
    END { if (!found) stanza_end() }'
}
