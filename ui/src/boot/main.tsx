// The page's entry script.
import './startCore';
import './askSetupEarly';
import '../kit/kit.css';
import './boot.css';
import { bootConsole } from './boot';
import { LazyFirstRunSetup } from './LazyFirstRunSetup';
import { LazySignedInConsole } from './LazySignedInConsole';

const root = document.getElementById('root');
if (root) {
  void bootConsole(
    {
      signedIn: (props) => <LazySignedInConsole {...props} />,
      firstRunSetup: (props) => <LazyFirstRunSetup {...props} />,
    },
    { root },
  );
}
