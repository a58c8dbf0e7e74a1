"""Builds the package with the program's own CMake build: the extension module kavrel._kavrel
and the command-line program kavrel-batch, which goes into the package (kavrel/bin) and
runs as the ``kavrel-batch`` command (kavrel._batch).

The program's sources are the repository around this folder or, in a source
distribution, its copy in ``project/`` (which ``setup.py sdist`` puts there). Nothing is
built inside the sources: setuptools' folders and the metadata go to a folder of their own
under the system's temporary folder (KAVREL_BUILD_BASE names another), kept for the next
build of the same sources with the same interpreter.

KAVREL_CMAKE_BUILD names an existing CMake build of the program whose kavrel_python and
kavrel-batch are taken as they are (the packaging test reuses the tree's build); KAVREL_JOBS
the parallel jobs of a build made here.
"""

import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.sdist import sdist

HERE = pathlib.Path(__file__).resolve().parent
PROJECT = HERE / "project" if (HERE / "project" / "CMakeLists.txt").is_file() else HERE.parent
BATCH = pathlib.PurePosixPath("bin") / "kavrel-batch"

# What a source distribution carries of the program: the CMake project's folders that the
# module and kavrel-batch are built from; not the tests, the benchmarks, the desktop's
# widgets, the R package or the documents.
PROJECT_FILES = ["CMakeLists.txt", "LICENSE"]
PROJECT_FOLDERS = ["cmake", "platform", "resources", "core", "data", "analysis", "measures",
                   "engine", "reports", "exports", "pictures", "tools", "calc", "shell", "apps"]
LEFT_OUT = ["platform/qt", "apps/desktop"]


def program_version():
    """The program's version, as its CMake project names it: one version for both."""
    text = (PROJECT / "CMakeLists.txt").read_text()
    return re.search(r"project\(Kavrel VERSION ([0-9.]+)", text).group(1)


def work_folder():
    """setuptools' own folder for these sources and this interpreter."""
    base = os.environ.get("KAVREL_BUILD_BASE")
    if base:
        return pathlib.Path(base).resolve()
    key = hashlib.sha256(f"{HERE}\0{sys.executable}".encode()).hexdigest()[:16]
    return pathlib.Path(tempfile.gettempdir()) / f"kavrel-python-{os.getuid()}-{key}"


WORK = work_folder()


class CMakeBuild(build_ext):
    """The extension module and kavrel-batch, from CMake, into the package."""

    def build_extension(self, ext):
        build = os.environ.get("KAVREL_CMAKE_BUILD")
        build = pathlib.Path(build).resolve() if build else self.cmake_build()
        module = sorted((build / "python" / "kavrel").glob("_kavrel*.so"))
        batch = build / "apps" / "kavrel-batch"
        if not module or not batch.is_file():
            sys.exit(f"kavrel: {build} holds no built kavrel_python and kavrel-batch")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(module[0], target)
        program = target.parent / BATCH
        program.parent.mkdir(exist_ok=True)
        shutil.copyfile(batch, program)
        program.chmod(0o755)

    def cmake_build(self):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("KAVREL_JOBS", str(os.cpu_count() or 1))
        subprocess.check_call(["cmake", "-S", str(PROJECT), "-B", str(build),
                               "-DCMAKE_BUILD_TYPE=Release", "-DKAVREL_DESKTOP=OFF",
                               "-DKAVREL_BENCH=OFF", "-DKAVREL_TESTS=OFF",
                               f"-DPython_EXECUTABLE={sys.executable}"])
        subprocess.check_call(["cmake", "--build", str(build), "--target", "kavrel_python",
                               "kavrel-batch", "-j", jobs])
        return build

    def get_outputs(self):
        outputs = super().get_outputs()
        return outputs + [str(pathlib.Path(o).parent / BATCH) for o in outputs]


class ProjectSdist(sdist):
    """A source distribution with the program's sources in project/."""

    def make_release_tree(self, base_dir, files):
        super().make_release_tree(base_dir, files)
        if PROJECT != HERE.parent:
            sys.exit("kavrel: a source distribution is made from the repository")
        project = pathlib.Path(base_dir) / "project"
        project.mkdir()
        for name in PROJECT_FILES:
            shutil.copy2(PROJECT / name, project / name)
        left_out = shutil.ignore_patterns("__pycache__", "*.pyc", "*.o")
        for folder in PROJECT_FOLDERS:
            shutil.copytree(PROJECT / folder, project / folder, ignore=left_out)
        for folder in LEFT_OUT:
            shutil.rmtree(project / folder)
        # The extension module's own sources, in the project's place for them.
        (project / "python").mkdir()
        shutil.copy2(HERE / "CMakeLists.txt", project / "python" / "CMakeLists.txt")
        shutil.copytree(HERE / "src", project / "python" / "src", ignore=left_out)


WORK.mkdir(parents=True, exist_ok=True)
setup(
    version=program_version(),
    ext_modules=[Extension("kavrel._kavrel", sources=[])],
    cmdclass={"build_ext": CMakeBuild, "sdist": ProjectSdist},
    options={"build": {"build_base": str(WORK / "build")},
             "egg_info": {"egg_base": str(WORK)}},
)
