"""Reading a screenshot's words: the grey picture at twice the size that
ImageMagick makes of it, read by tesseract as sparse text (page segmentation
mode 11) into its TSV table.

Most of a journey's time went into two programs started for every read:
convert, and tesseract loading its model again (the model and its tables
cost a quarter of tesseract's time). The Reader does the same work in this
process through the libraries those programs are made of (MagickWand and
tesseract's C API), with the model loaded once, and ImageMagick's resize,
half of what was left, made by the build's twice-size module
(twice_grey.cpp) with ImageMagick's own arithmetic, so a read gives the
very table the programs give. Without the module ImageMagick resizes;
where a library cannot be loaded, reading falls back to the programs.
"""
import atexit
import contextlib
import ctypes
import ctypes.util
import os
import subprocess
import tempfile

# What convert makes of the screenshot for tesseract: grey, at twice the size
# (which reads the small widget text far better), 8 bits a pixel.
_TWICE_GREY = ["-colorspace", "Gray", "-resize", "200%", "-depth", "8"]


def _crop(box):
    x, y, w, h = box
    return ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]


def one_thread(env):
    """The environment for ImageMagick and tesseract: one thread each, since
    their thread pools only spin against the editor and the other tests."""
    return dict(env, OMP_THREAD_LIMIT="1", MAGICK_THREAD_LIMIT="1")


def read_with_programs(path, box, env):
    env = one_thread(env)
    fd, big = tempfile.mkstemp(suffix="-ocr.pgm", dir=os.path.dirname(path) or ".")
    os.close(fd)
    try:
        # An uncompressed grey map is three times quicker to write than PNG.
        subprocess.run(["convert", path, *(_crop(box) if box else []), *_TWICE_GREY, big], check=True, env=env)
        return subprocess.run(["tesseract", big, "-", "--psm", "11", "tsv"], capture_output=True, text=True,
                              env=env).stdout
    finally:
        os.unlink(big)


class _Library:
    """One shared library with the prototypes of the functions used."""

    def __init__(self, names, prototypes):
        self.lib = None
        for name in names:
            try:
                self.lib = ctypes.CDLL(name)
                break
            except OSError:
                continue
        if self.lib is None:
            raise OSError(f"none of {', '.join(names)} can be loaded")
        for fn, (restype, *argtypes) in prototypes.items():
            f = getattr(self.lib, fn)
            f.restype, f.argtypes = restype, argtypes

    def __getattr__(self, name):
        return getattr(self.lib, name)


_P, _S, _I, _D, _C = ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_double, ctypes.c_char_p
_WAND = {
    "MagickWandGenesis": (None,),
    "NewMagickWand": (_P,),
    "DestroyMagickWand": (_P, _P),
    "MagickReadImage": (_I, _P, _C),
    "MagickCropImage": (_I, _P, _S, _S, ctypes.c_ssize_t, ctypes.c_ssize_t),
    "MagickResetImagePage": (_I, _P, _C),
    "MagickTransformImageColorspace": (_I, _P, _I),
    "MagickSetImageDepth": (_I, _P, _S),
    "MagickGetImageWidth": (_S, _P),
    "MagickGetImageHeight": (_S, _P),
    "MagickResizeImage": (_I, _P, _S, _S, _I, _D),
    "MagickSetImageFormat": (_I, _P, _C),
    "MagickGetImageBlob": (ctypes.POINTER(ctypes.c_ubyte), _P, ctypes.POINTER(_S)),
    "MagickRelinquishMemory": (_P, _P),
    "MagickGetException": (_P, _P, ctypes.POINTER(_I)),
}
_TWICE = {"nuvex_twice_grey": (_I, _C, ctypes.c_long, ctypes.c_long, _P)}
_TESS = {
    "TessBaseAPICreate": (_P,),
    "TessBaseAPIInit1": (_I, _P, _C, _C, _I, ctypes.POINTER(_C), _I),
    "TessBaseAPISetPageSegMode": (None, _P, _I),
    "TessBaseAPISetVariable": (_I, _P, _C, _C),
    "TessBaseAPIDelete": (None, _P),
    "TessBaseAPIClearAdaptiveClassifier": (None, _P),
    "TessBaseAPISetImage": (None, _P, _C, _I, _I, _I, _I),
    "TessBaseAPIRecognize": (_I, _P, _P),
    "TessBaseAPIGetTsvText": (_P, _P, _I),
    "TessDeleteText": (None, _P),
}
# ImageMagick's enumerations as convert passes them: -colorspace Gray, and
# -resize with the filter it picks for the picture (none named) at blur 1.
_GRAY_COLORSPACE = 2
_UNDEFINED_FILTER = 0
_SPARSE_TEXT = 11
_DEFAULT_ENGINE = 3


def _cut_to_8_bits(levels):
    """level * 255 // 65535 of each big-endian 16-bit level: the high byte h,
    less one where the low byte is below it. Python has no arrays to do this
    a pixel at a time in good time, so it is done on the whole picture as one
    integer, a 16-bit lane a pixel: (0x100 + low) - high keeps its bit 8 just
    where low >= high, and no lane borrows from the next."""
    lanes = len(levels) // 2
    ones = int.from_bytes(b"\x00\x01" * lanes, "big")
    low_bytes = ones * 0xFF
    whole = int.from_bytes(levels, "big")
    high = (whole >> 8) & low_bytes
    kept = ((((whole & low_bytes) | (ones << 8)) - high) >> 8) & ones
    return (high + kept - ones).to_bytes(2 * lanes, "big")[1::2]


class Reader:
    """MagickWand and one tesseract recogniser, loaded for the whole
    program."""

    def __init__(self, build=None):
        # Both libraries size their thread pools once, as they are loaded.
        saved = {k: os.environ.get(k) for k in ("OMP_THREAD_LIMIT", "MAGICK_THREAD_LIMIT")}
        os.environ.update(one_thread({}))
        try:
            self.wand = _Library(["libMagickWand-6.Q16.so.6", "libMagickWand-6.Q16.so"], _WAND)
            self.tess = _Library(["libtesseract.so.5", ctypes.util.find_library("tesseract") or "libtesseract.so"],
                                 _TESS)
            self.wand.MagickWandGenesis()
            self.twice = None
            with contextlib.suppress(OSError, AttributeError):
                self.twice = _Library([os.path.join(build or "", "bin", "libjourney_twice_grey.so")], _TWICE)
            self.api = self.tess.TessBaseAPICreate()
            # tesseract's "tsv" configuration, as the program reads it.
            configs = (_C * 1)(b"tsv")
            if self.tess.TessBaseAPIInit1(self.api, None, b"eng", _DEFAULT_ENGINE, configs, 1) != 0:
                raise OSError("tesseract cannot load its English model")
            self.tess.TessBaseAPISetPageSegMode(self.api, _SPARSE_TEXT)
            # What the program says on its error output (the resolution it
            # guesses) was never shown either.
            self.tess.TessBaseAPISetVariable(self.api, b"debug_file", os.devnull.encode())
            atexit.register(self.tess.TessBaseAPIDelete, self.api)
        finally:
            for k, v in saved.items():
                if v is None:
                    os.environ.pop(k, None)
                else:
                    os.environ[k] = v

    def _grey_levels(self, path, box):
        """(width, height, bytes) of the grey picture convert would write.
        ImageMagick makes the screenshot (or its part) grey in 16 bits; the
        twice-size module makes it twice the size as ImageMagick would and
        cuts it to 8 bits as convert's -depth 8 does (level * 255 // 65535,
        not rounded). Without the module, ImageMagick resizes it."""
        wand = self.wand.NewMagickWand()
        try:
            ok = self.wand.MagickReadImage(wand, os.fsencode(path))
            if ok and box:
                x, y, w, h = box
                ok = self.wand.MagickCropImage(wand, w, h, x, y) and self.wand.MagickResetImagePage(wand, None)
            ok = ok and self.wand.MagickTransformImageColorspace(wand, _GRAY_COLORSPACE)
            if ok:
                w, h = self.wand.MagickGetImageWidth(wand), self.wand.MagickGetImageHeight(wand)
                if not self.twice:
                    ok = self.wand.MagickResizeImage(wand, 2 * w, 2 * h, _UNDEFINED_FILTER, 1.0)
                    w, h = 2 * w, 2 * h
            ok = ok and self.wand.MagickSetImageDepth(wand, 16) and self.wand.MagickSetImageFormat(wand, b"PGM")
            if not ok:
                severity = _I()
                text = self.wand.MagickGetException(wand, ctypes.byref(severity))
                message = ctypes.string_at(text).decode(errors="replace") if text else "?"
                self.wand.MagickRelinquishMemory(text)
                raise OSError(f"ImageMagick cannot make the grey picture of {path}: {message}")
            size = _S()
            blob = self.wand.MagickGetImageBlob(wand, ctypes.byref(size))
            if not blob:
                raise OSError(f"ImageMagick cannot write the grey picture of {path}")
            try:
                levels = ctypes.string_at(blob, size.value)
            finally:
                self.wand.MagickRelinquishMemory(blob)
        finally:
            self.wand.DestroyMagickWand(wand)
        # A 16-bit grey map: its head, then two bytes a pixel, high byte first.
        head = b"P5\n%d %d\n65535\n" % (w, h)
        if not levels.startswith(head) or len(levels) != len(head) + 2 * w * h:
            raise OSError(f"ImageMagick wrote no 16-bit grey map of {w} x {h} for {path}")
        if not self.twice:
            return w, h, _cut_to_8_bits(levels[len(head):])
        big = ctypes.create_string_buffer(4 * w * h)
        if self.twice.nuvex_twice_grey(levels[len(head):], w, h, big) != 0:
            raise OSError(f"the twice-size module cannot enlarge {path}")
        return 2 * w, 2 * h, big.raw

    def tsv(self, path, box=None):
        width, height, pixels = self._grey_levels(path, box)
        # The program reads one page and ends; what the recogniser learnt of
        # the page before (its adaptive classes, the document's words) goes.
        self.tess.TessBaseAPIClearAdaptiveClassifier(self.api)
        self.tess.TessBaseAPISetImage(self.api, pixels, width, height, 1, width)
        if self.tess.TessBaseAPIRecognize(self.api, None) != 0:
            raise OSError(f"tesseract cannot read {path}")
        text = self.tess.TessBaseAPIGetTsvText(self.api, 0)
        if not text:
            raise OSError(f"tesseract gives no table for {path}")
        try:
            # The program prints the table's head before the rows.
            return HEAD + ctypes.string_at(text).decode()
        finally:
            self.tess.TessDeleteText(text)


HEAD = "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext\n"

_reader = None
_reader_error = None
_build = None


def use_build(build):
    """The build whose twice-size module the Reader loads."""
    global _build
    _build = build


def reader():
    """The process's Reader, or None where its libraries cannot be loaded
    (the reason is in reader_error()) or NUVEX_JOURNEY_READER is "programs"
    (to set a reading beside the programs' own)."""
    global _reader, _reader_error
    if os.environ.get("NUVEX_JOURNEY_READER") == "programs":
        return None
    if _reader is None and _reader_error is None:
        try:
            _reader = Reader(_build)
        except (OSError, AttributeError) as e:
            _reader_error = str(e)
    return _reader


def reader_error():
    return _reader_error


def read_tsv(path, box, env):
    """tesseract's TSV table of the screenshot at path (or of its part box),
    in this process where the libraries load, else by the programs."""
    r = reader()
    if r:
        try:
            return r.tsv(path, box)
        except OSError as e:
            # A picture the libraries take otherwise than the programs (not
            # 8 bits a channel) is read as it always was.
            print(f"    read by the programs: {e}", flush=True)
    return read_with_programs(path, box, env)
