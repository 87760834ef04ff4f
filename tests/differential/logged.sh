#!/usr/bin/env bash
# logged.sh LOG COMMAND...: runs COMMAND with every batch file the stand-in
# interpreter runs appended to LOG, started afresh (GLYPHDESK_BATCH_LOG).
log=$1
shift
mkdir -p "$(dirname "$log")"
rm -f "$log"
GLYPHDESK_BATCH_LOG=$log exec "$@"
