#!/usr/bin/env bash
# Placeholder until the font fetcher lands: the bundle falls back to packaged fonts.
exit 0
