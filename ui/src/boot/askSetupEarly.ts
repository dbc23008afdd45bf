// Imported by the entry script right after the core module's start: on a
// signed-out console start the set-up check goes out beside the module, before
// the rest of the script is read and run.
import { startChoice } from '../core/routes';
import { askSetupStatusAtOnce } from './earlySetupCheck';

if (startChoice(location.hash).app === 'console') askSetupStatusAtOnce(location.hash);
