#!/usr/bin/env python3
"""Serves the browser build's site on this machine only, for ./run --web.

    web/serve.py build-web [--port 8000]
"""

import argparse
import functools
import http.server
import sys

# Browsers compile WebAssembly as it streams in only when it is served as application/wasm.
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".woff2": "font/woff2",
         ".css": "text/css", ".html": "text/html", ".svg": "image/svg+xml", ".png": "image/png",
         ".txt": "text/plain"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES

    def end_headers(self):
        # Every reload takes a rebuilt game, not the browser's cached one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8000, help="0 takes any free port")
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        print(f"serve: port {args.port}: {error.strerror}; try --port 0", file=sys.stderr)
        return 1
    print(f"Dark Ormel: http://127.0.0.1:{server.server_address[1]}/  (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
